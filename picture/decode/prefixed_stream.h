// A stream that gives bytes already read from another stream and then the rest of that one:
// a picture's first bytes are looked at to know its format, and a pipe or a FIFO cannot be
// rewound to read them again. The other stream stays open and its owner's.
#pragma once

#include <cstdio>
#include <memory>
#include <span>

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using OwnedStream = std::unique_ptr<std::FILE, StreamCloser>;

// Null when the stream cannot be made (out of memory).
OwnedStream streamAfter(std::span<const unsigned char> first, std::FILE* rest);
