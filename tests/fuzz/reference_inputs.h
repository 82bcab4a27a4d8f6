// A second, deliberately plain reading of the command's colour inputs, for the fuzzer to
// hold the program's against: one pattern per form written out character class by
// character class, strtoul and strtod for the numbers, words widened by shifts, CSS names
// by a linear search of the same table, and hsl() by CSS 2's algorithm rather than CSS 4's.
// Not used by the program.
#pragma once

#include "colour/color24.h"

#include <optional>
#include <string>
#include <vector>

namespace reference {

std::optional<Color24> parseColourInput(const std::string& text);

// Lines as the command sees them: split at LF, one CR before it dropped, no empty last line.
std::vector<std::string> splitLines(const std::string& input);

}  // namespace reference
