/*
 * Bytes gather at the front of buffer, with used marking where the next ones go. Both ways of
 * adding text claim space through room, which flushes first if it is short. Only writeOut touches
 * the descriptor, looping until partial writes add up to the whole text.
 */
#include "convert/output_stream.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

OutputStream::OutputStream(int descriptor) : descriptor(descriptor), buffer(BufferSize)
{
}

void OutputStream::write(std::string_view text)
{
    if (keeping)
        kept.append(text);
    if (text.size() >= BufferSize) {   // larger than the buffer: out in one go
        flush();
        writeOut(text);
        return;
    }
    // The text is shorter than BufferSize here, so room may flush but cannot reallocate, and
    // buffer.data() is the same whichever operand is evaluated first.
    used = static_cast<std::size_t>(std::copy(text.begin(), text.end(), room(text.size())) - buffer.data());
}

char* OutputStream::room(std::size_t length)
{
    if (used + length > buffer.size())
        flush();
    if (length > buffer.size())
        buffer.resize(length);
    return buffer.data() + used;
}

void OutputStream::flush()
{
    writeOut({buffer.data(), used});
    used = 0;
}

void OutputStream::writeOut(std::string_view text)
{
    std::size_t written = 0;
    while (writeError == 0 && written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count >= 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {   // an output left non-blocking
            pollfd writable{descriptor, POLLOUT, 0};
            poll(&writable, 1, -1);
        } else if (errno != EINTR) {
            writeError = errno;
        }
    }
}
