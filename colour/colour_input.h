// Reads one colour as a user writes it: #RRGGBB, RRGGBB, 0xRRGGBB, R,G,B, or an RGB565 word
// as 0xWWWW or decimal 0-65535, blanks around it ignored. Pure: it neither reads lines nor
// reports anything; a refused text comes back with the reason, for the caller to show.
#pragma once

#include "colour/color24.h"

#include <string_view>

enum class InputProblem {
    None,
    Empty,
    HashDigits,       // "#12345"
    PrefixDigits,     // "0xFFF", "0x"
    ChannelCount,     // "1,2"
    ChannelRange,     // "256,0,0"
    WordRange,        // "65536", "-1"
    NotAColour,       // anything else
};

struct ColourInput {
    Color24 colour = 0;
    InputProblem problem = InputProblem::None;
    bool accepted() const { return problem == InputProblem::None; }
};

ColourInput parseColourInput(std::string_view text);

// Why the text was refused, as the end of a sentence: "'#' takes six hex digits".
std::string_view problemText(InputProblem problem);

inline constexpr std::string_view AcceptedForms = "#RRGGBB, RRGGBB, 0xRRGGBB, R,G,B, 0xWWWW or 0-65535";

// Without the spaces and tabs around it.
inline std::string_view trimBlanks(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}
