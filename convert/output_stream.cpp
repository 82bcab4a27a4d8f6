/*
 * Collects text in a buffer and hands it to the descriptor in large writes, repeating partial ones
 * until all is out or an error sticks.
 */
#include "convert/output_stream.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

OutputStream::OutputStream(int descriptor) : descriptor(descriptor)
{
    buffer.reserve(BufferSize);
}

void OutputStream::write(std::string_view text)
{
    if (keeping)
        kept.append(text);
    // With 65,000 bytes held, 1,000 more would pass 65,536, so the held ones go out first and the
    // order is kept.
    if (buffer.size() + text.size() > BufferSize)
        flush();
    if (text.size() >= BufferSize) {
        buffer = text;   // larger than the buffer: out in one go
        flush();
        return;
    }
    buffer.append(text);
}

void OutputStream::flush()
{
    std::size_t written = 0;
    while (writeError == 0 && written < buffer.size()) {
        const ssize_t count = ::write(descriptor, buffer.data() + written, buffer.size() - written);
        if (count >= 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {   // an output left non-blocking
            pollfd writable{descriptor, POLLOUT, 0};
            poll(&writable, 1, -1);
        } else if (errno != EINTR) {
            writeError = errno;
        }
    }
    // Emptied after an error too, so later output cannot pile up.
    buffer.clear();
}
