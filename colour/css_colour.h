// The colours of CSS: its 148 names in any case, rgb()/rgba() and hsl()/hsla() with commas or
// spaces, numbers or percentages, and an alpha that must be 1. Pure; the other forms a user
// writes, and the choice between them, are colour_input's.
#pragma once

#include "colour/colour_input.h"

#include <optional>
#include <string_view>

// "CornflowerBlue" is 100,149,237; nothing for a text that is no CSS name.
std::optional<Color24> cssNamedColour(std::string_view text);

// True when the text opens as rgb(, rgba(, hsl( or hsla(, in any case.
bool opensCssFunction(std::string_view text);

// One of those functions, the whole text: "rgb(52 152 219 / 100%)", "hsl(204deg, 70%, 53%)".
ColourInput parseCssFunction(std::string_view text);
