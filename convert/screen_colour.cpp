/*
 * Brings channel readings on two scales to one 24-bit colour; only fractions that are infinite or
 * not a number are refused.
 */
#include "convert/screen_colour.h"

#include "colour/rgb565.h"

#include <algorithm>
#include <cmath>

namespace {

int channelOfFraction(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

Color24 colourOf16BitChannels(unsigned red, unsigned green, unsigned blue)
{
    return makeColor24(widenChannel(red, 16), widenChannel(green, 16), widenChannel(blue, 16));
}

std::optional<Color24> colourOfFractions(double red, double green, double blue)
{
    // Must come before the clamp, which lets a NaN through to lround.
    if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue))
        return std::nullopt;
    return makeColor24(channelOfFraction(red), channelOfFraction(green), channelOfFraction(blue));
}
