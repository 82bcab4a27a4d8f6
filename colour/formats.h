// The seven clipboard texts of a readout, the user's wildcard template among them.
// Pure: standard headers only; reading the options and the clipboard lives elsewhere.
#pragma once

#include "colour/readout.h"

#include <string>
#include <string_view>

enum class OutputFormat { Rgb, Rgb16bit, Word16, Hex, HexHash, TftMe, YourString };

inline constexpr std::string_view InitialTemplate =
    "Your string [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]";

// `templateText` is only read for OutputFormat::YourString.
std::string formatText(OutputFormat format, const ColorReadout& readout, std::string_view templateText);

// Replaces the fifteen wildcards one after another, each step on the whole result of the
// last: the nine decimal and channel ones, then the six hexadecimal RGB565 words and bytes
// (rounded, byte-swapped, BGR and the libraries' truncated word).
std::string expandTemplate(std::string_view templateText, const ColorReadout& readout);

// Every occurrence, left to right, never looking into a replacement just inserted.
// One pass, linear in the text's length; an empty wildcard leaves the text as it is.
std::string replaceAll(std::string_view text, std::string_view wildcard, std::string_view replacement);
