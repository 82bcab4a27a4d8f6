// One argument or line of input as the command reads it: a colour, or a name and a colour,
// written the ways designers write them: "primary #3498DB", "brand-blue #1E88E5",
// "primary: #3498DB", "--primary: #3498db;", "$primary: ...", "@primary: ...". A trailing ';'
// or comment after the colour is no part of it. The colour itself is read by parseColourInput;
// this decides only which part of the text it is.
#pragma once

#include "colour/colour_input.h"

#include <string_view>

struct LineInput {
    ColourInput colour;           // the colour part's reading
    std::string_view name;        // as written, with its "--", '$' or '@'; empty when the text carries none
    std::string_view colourText;  // the part read as the colour, blanks around it dropped
};

// `text` comes without the blanks around it; the views point into it.
LineInput readLineInput(std::string_view text);
// The same, with `wholeText`, parseColourInput's reading of all of `text`, already made.
LineInput readLineInput(std::string_view text, const ColourInput& wholeText);

// "// brand", "/* brand */", "# ACME palette", "#", "#ACME"; never "#FF0000", nor a mistyped
// colour such as "#12345G": after '#' a word with a decimal digit, or of hex digits only, is
// read as a colour. `text` comes without the blanks around it.
bool isComment(std::string_view text);
