// Reads one colour as a user writes or pastes it: #RRGGBB, #RGB, RRGGBB, 0xRRGGBB, R,G,B,
// CSS's rgb()/rgba(), hsl()/hsla() and colour names, or an RGB565 word as 0x and one to four
// hex digits or decimal 0-65535; blanks around it ignored. Pure: it neither reads lines nor
// reports anything; a refused text comes back with the reason, for the caller to show.
#pragma once

#include "colour/color24.h"

#include <cstddef>
#include <string_view>

enum class InputProblem {
    None,
    Empty,
    HashDigits,       // "#12345"
    PrefixDigits,     // "0xFFFFF", "0x"
    ChannelCount,     // "1,2"
    ChannelRange,     // "256,0,0"
    WordRange,        // "65536", "-1"
    BareHexWord,      // "FC00": four hex digits without 0x
    LeftOver,         // "0xF800,": a colour, then more
    RgbFunction,      // "rgb(1,2)"
    RgbRange,         // "rgb(300,0,0)", "rgb(101%,0%,0%)"
    HslFunction,      // "hsl(0,100%)"
    HslRange,         // "hsl(0,120%,50%)"
    Alpha,            // "rgba(255,0,0,0.5)"
    NotAColour,       // anything else
};

struct ColourInput {
    Color24 colour = 0;
    InputProblem problem = InputProblem::None;
    // For InputProblem::LeftOver: the colour read from the text's first `read` bytes (blanks
    // around the text dropped first); what follows them was left over.
    std::size_t read = 0;
    bool accepted() const { return problem == InputProblem::None; }
};

ColourInput parseColourInput(std::string_view text);

// Why the text was refused, as the end of a sentence: "'#' takes three or six hex digits".
// For BareHexWord and LeftOver the caller adds what was read.
std::string_view problemText(InputProblem problem);

inline constexpr std::string_view AcceptedForms =
    "#RRGGBB, #RGB, RRGGBB, 0xRRGGBB, R,G,B, rgb(), hsl(), a CSS colour name, or an RGB565 word "
    "as 0xWWWW or 0-65535";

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
