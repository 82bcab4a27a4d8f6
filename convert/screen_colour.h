// What the screen's readings mean as a colour: an X colormap entry's 16-bit channels and a
// desktop portal's 0-1 doubles. Pure arithmetic; reading the screen is the pickers' business.
#pragma once

#include "colour/color24.h"

#include <optional>

// 0-65535 per channel, as XQueryColor reports it: the top 8 bits of each.
Color24 colourOf16BitChannels(unsigned red, unsigned green, unsigned blue);
// 0-1 per channel, rounded to the nearest of 0-255; nothing for a value that is not a number.
std::optional<Color24> colourOfFractions(double red, double green, double blue);
