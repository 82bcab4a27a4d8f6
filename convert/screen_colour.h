// What the screen's readings mean as a colour: an X pixel value under its visual's channel
// masks (5-6-5, 8-8-8, 10-10-10...), an X colormap entry's 16-bit channels, and a desktop
// portal's 0-1 doubles. Pure arithmetic; reading the screen is the pickers' business.
#pragma once

#include "colour/color24.h"

#include <optional>

// Each channel widened as a display shows it: 5-6-5 pixel 0xF800 gives (255, 0, 0).
Color24 colourOfTrueColorPixel(unsigned long pixel, unsigned long redMask, unsigned long greenMask,
                               unsigned long blueMask);
// 0-65535 per channel, as XQueryColor reports it.
Color24 colourOf16BitChannels(unsigned red, unsigned green, unsigned blue);
// 0-1 per channel, rounded to the nearest of 0-255; nothing for a value that is not a number.
std::optional<Color24> colourOfFractions(double red, double green, double blue);
