// Standard input read as the palette file a designer keeps: comment lines, a CSS rule's own
// lines around its custom properties (":root {", "}"), and GIMP's palette format (a first
// line "GIMP Palette", its Name: and Columns: lines, then "R G B name" lines of decimal
// channels). Every other line goes to readLineInput. Blank lines are the caller's to skip.
#pragma once

#include "convert/line_input.h"

#include <optional>
#include <string_view>

class PaletteFile {
public:
    // Nothing for a line that holds no colour. Called for every line that is not blank, in
    // order; `text` comes without the blanks around it and the views point into it.
    std::optional<LineInput> read(std::string_view text);

private:
    bool firstLine = true;
    bool gimp = false;   // the first line was GIMP's header
};
