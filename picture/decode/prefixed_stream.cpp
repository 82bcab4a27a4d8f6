/*
 * Makes a read-only stream with fopencookie(): streamAfter copies the first bytes into a heap
 * cookie, readPrefixed gives them out before it reads the other stream, and closePrefixed frees
 * the cookie.
 */
#include "picture/decode/prefixed_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Prefixed {
    std::vector<unsigned char> first;
    std::size_t given = 0;
    std::FILE* rest = nullptr;
};

ssize_t readPrefixed(void* cookie, char* into, std::size_t size)
{
    auto* stream = static_cast<Prefixed*>(cookie);
    const std::size_t fromFirst = std::min(size, stream->first.size() - stream->given);
    std::memcpy(into, stream->first.data() + stream->given, fromFirst);
    stream->given += fromFirst;
    // One call never mixes the two sources: with 12 first bytes and a size of 4096 it returns 12,
    // and the next call reads `rest`.
    if (fromFirst > 0)
        return static_cast<ssize_t>(fromFirst);
    const std::size_t count = std::fread(into, 1, size, stream->rest);
    // errno is still the failed read's for the reader's message.
    return count == 0 && std::ferror(stream->rest) ? -1 : static_cast<ssize_t>(count);
}

int closePrefixed(void* cookie)
{
    delete static_cast<Prefixed*>(cookie);
    return 0;
}

}  // namespace

OwnedStream streamAfter(std::span<const unsigned char> first, std::FILE* rest)
{
    auto* cookie = new Prefixed{{first.begin(), first.end()}, 0, rest};
    std::FILE* stream = fopencookie(cookie, "rb", {readPrefixed, nullptr, nullptr, closePrefixed});
    // Without a stream closePrefixed never runs, so the cookie is freed here.
    if (stream == nullptr)
        delete cookie;
    return OwnedStream(stream);
}
