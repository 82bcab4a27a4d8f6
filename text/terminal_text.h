// Text from the user made safe to write into a message on a terminal: every character a
// terminal acts on rather than shows (C0 and C1 controls, DEL, bidirectional embeddings,
// overrides, isolates and marks) and every byte that is no UTF-8 is written as an escape.
// Pure text work; where the message goes is the caller's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct EscapedText {
    std::string text;
    std::size_t consumed = 0;   // bytes of the input it covers
};

// \xNN for a byte or an ASCII control, \uNNNN for a control or mark beyond ASCII, and a
// backslash before each character of `alsoEscaped`. Stops at the first whole character at
// or after `limit` bytes of input.
EscapedText escapedForTerminal(std::string_view text, std::string_view alsoEscaped = "",
                               std::size_t limit = std::string_view::npos);
