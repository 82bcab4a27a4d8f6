// The copy of a click: the text of the chosen format goes to the clipboard and into
// the last-copy label. Reads the options and the template afresh each time.
#pragma once

#include "colour/formats.h"

#include <string_view>

// Shown instead of the text when the clipboard could not be taken.
inline constexpr std::string_view NothingCopiedText = "Nothing copied: the clipboard could not be taken";

OutputFormat selectedFormat();
void copyReadout(const ColorReadout& readout);
