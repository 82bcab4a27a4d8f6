// A second, deliberately plain way to build the clipboard texts, for the fuzzer to hold
// the program's against: character-by-character scans, printf for the numbers, and the
// RGB565 scaling by its floating-point percentage formula. Not used by the program.
#pragma once

#include "colour/color24.h"

#include <string>

namespace reference {

// `format` counts the seven formats in the order of the option buttons, 0 to 6.
std::string formatText(int format, Color24 color, const std::string& templateText);
std::string expandTemplate(const std::string& templateText, Color24 color);
std::string replaceAll(const std::string& text, const std::string& wildcard, const std::string& replacement);

}  // namespace reference
