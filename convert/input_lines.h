// Standard input as lines, read in large blocks. A line may be of any length and may hold
// NUL bytes; LF or CRLF ends it, and the last one needs no end. Memory stays bounded: of a
// line that runs across blocks only its first few kilobytes are kept. Knows nothing of colours.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct InputLine {
    std::string_view text;   // without its line end; valid until the next call
    long number = 0;         // counted from 1, empty lines included
    bool cut = false;        // more than text: more non-blank bytes followed that were not kept
};

class InputLines {
public:
    // `beforeWaiting` runs before every read that may block, so that whatever was written
    // for the lines so far reaches its reader before we wait for more.
    InputLines(int descriptor, std::function<void()> beforeWaiting);

    // False once the input has ended, or a read failed (then error() tells why).
    bool next(InputLine& line);
    int error() const { return readError; }

private:
    bool refill();
    void keep(std::string_view part);

    int descriptor;
    std::function<void()> beforeWaiting;
    std::vector<char> block;
    std::size_t position = 0;
    std::size_t filled = 0;
    bool ended = false;
    int readError = 0;
    long lineNumber = 0;
    std::string spanning;    // a line that runs across blocks, leading blanks dropped
    bool spanningCut = false;
};
