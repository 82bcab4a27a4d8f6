/*
 * Cuts what a descriptor delivers into numbered lines. next() searches the current block for a
 * newline and hands out a view straight into it when the whole line lies there; otherwise keep()
 * gathers the pieces in a bounded string, because refill() overwrites the block. The end of the
 * input or a read error is remembered, so no read follows it.
 */
#include "convert/input_lines.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::size_t BlockSize = 64 * 1024;
// Far more than any colour with blanks around it takes.
constexpr std::size_t KeptLength = 4096;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view withoutCarriageReturn(std::string_view text)
{
    return !text.empty() && text.back() == '\r' ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

InputLines::InputLines(int descriptor, std::function<void()> beforeWaiting)
    : descriptor(descriptor), beforeWaiting(std::move(beforeWaiting)), block(BlockSize)
{
}

bool InputLines::next(InputLine& line)
{
    spanning.clear();
    spanningCut = false;
    bool spans = false;
    for (;;) {
        if (position == filled) {
            // A line already begun is still delivered at the end or after a read error, and the
            // call after it returns false. Input that ends in a newline yields no extra empty
            // line.
            if (ended || !refill()) {
                if (!spans)
                    return false;
                break;   // the last line, without a line end
            }
            continue;
        }
        const char* start = block.data() + position;
        const std::size_t available = filled - position;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t length = end ? static_cast<std::size_t>(end - start) : available;
        position += end ? length + 1 : length;
        if (end && !spans) {
            line = {withoutCarriageReturn({start, length}), ++lineNumber, false};
            return true;
        }
        keep({start, length});
        // Set even when keep() dropped every byte, so a blank line across two blocks is still
        // counted.
        spans = true;
        if (end)
            break;
    }
    line = {withoutCarriageReturn(spanning), ++lineNumber, spanningCut};
    return true;
}

void InputLines::keep(std::string_view part)
{
    for (char c : part) {
        if (spanning.empty() && isBlank(c))
            continue;
        // Blanks past the limit are no cut: 4096 kept bytes followed only by spaces still make a
        // whole line.
        if (spanning.size() < KeptLength)
            spanning += c;
        else if (!isBlank(c))
            spanningCut = true;
    }
}

// Reads the next block, waiting as long as it takes; false at the end of the input.
bool InputLines::refill()
{
    position = 0;
    filled = 0;
    if (beforeWaiting)
        beforeWaiting();
    for (;;) {
        const ssize_t count = read(descriptor, block.data(), block.size());
        if (count > 0) {
            filled = static_cast<std::size_t>(count);
            return true;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {   // an input left non-blocking
            pollfd readable{descriptor, POLLIN, 0};
            poll(&readable, 1, -1);
            continue;
        }
        readError = count < 0 ? errno : 0;
        ended = true;
        return false;
    }
}
