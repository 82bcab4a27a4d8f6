// The seven clipboard texts of a readout, the user's wildcard template among them.
// Pure: standard headers only; reading the options and the clipboard lives elsewhere.
#pragma once

#include "colour/readout.h"

#include <string>
#include <string_view>
#include <vector>

enum class OutputFormat { Rgb, Rgb16bit, Word16, Hex, HexHash, TftMe, YourString };

inline constexpr std::string_view InitialTemplate =
    "Your string [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]";

// The template each fixed format is: "[R],[G],[B]" for Rgb; empty for YourString.
std::string_view formatTemplate(OutputFormat format);

// `templateText` is only read for OutputFormat::YourString.
std::string formatText(OutputFormat format, const ColorReadout& readout, std::string_view templateText);

// Replaces the twenty-two wildcards one after another, each step on the whole result of the
// last: the nine decimal and channel ones, the six hexadecimal RGB565 words and bytes
// (rounded, byte-swapped, BGR and the libraries' truncated word), then the truncated twins
// of the other word forms (decimal word and bytes, hex bytes, swapped and BGR words).
std::string expandTemplate(std::string_view templateText, const ColorReadout& readout);

// A template taken apart once, to expand it for many colours, as the command does for every
// line of its input: each expansion gives exactly what expandTemplate gives.
class PreparedTemplate {
public:
    explicit PreparedTemplate(std::string_view templateText);
    // Writes the expansion for the colour of `numbers` at `at`, which has room for
    // longestExpansion() bytes; returns where it ends.
    char* expandAt(char* at, const ReadoutNumbers& numbers) const;
    // No value is longer than its wildcard: the template's own length.
    std::size_t longestExpansion() const { return templateText.size(); }

private:
    struct Piece {
        std::size_t start = 0;      // a run of the template copied as it is
        std::size_t length = 0;
        int step = -1;              // then the value of this wildcard step, if any
    };
    std::string templateText;
    // Where no value can complete a wildcard with the text around it, one pass over these
    // pieces does what the steps in turn do; otherwise the steps run.
    bool formsWildcards = false;
    std::vector<Piece> pieces;
};

// The wildcards in the order they are replaced, "[R]" first.
std::vector<std::string_view> templateWildcards();

// Every occurrence, left to right, never looking into a replacement just inserted.
// One pass, linear in the text's length; an empty wildcard leaves the text as it is.
std::string replaceAll(std::string_view text, std::string_view wildcard, std::string_view replacement);
