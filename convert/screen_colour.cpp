#include "convert/screen_colour.h"

#include "colour/rgb565.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

int channelUnderMask(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    return widenChannel(static_cast<unsigned>((pixel & mask) >> shift), std::popcount(mask));
}

int channelOfFraction(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

Color24 colourOfTrueColorPixel(unsigned long pixel, unsigned long redMask, unsigned long greenMask,
                               unsigned long blueMask)
{
    return makeColor24(channelUnderMask(pixel, redMask), channelUnderMask(pixel, greenMask),
                       channelUnderMask(pixel, blueMask));
}

Color24 colourOf16BitChannels(unsigned red, unsigned green, unsigned blue)
{
    return makeColor24(widenChannel(red, 16), widenChannel(green, 16), widenChannel(blue, 16));
}

std::optional<Color24> colourOfFractions(double red, double green, double blue)
{
    if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue))
        return std::nullopt;
    return makeColor24(channelOfFraction(red), channelOfFraction(green), channelOfFraction(blue));
}
