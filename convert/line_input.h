// One argument or line of input as the command reads it: a colour, or a name and a colour
// ("primary #3498DB"), the name a C identifier for a template's [NAME]. The colour itself is
// read by parseColourInput; this decides only which part of the text it is.
#pragma once

#include "colour/colour_input.h"

#include <string_view>

struct LineInput {
    ColourInput colour;           // the colour part's reading
    std::string_view name;        // empty when the text carries none
    std::string_view colourText;  // the part read as the colour, blanks around it dropped
};

// `text` comes without the blanks around it; the views point into it.
LineInput readLineInput(std::string_view text);
