/*
 * Decides from a captured block of pixels whether a control has been drawn. One helper demands the
 * same colour along a whole row apart from its ends, the other is content with a single matching
 * pixel inside an inset, and each public check needs several such findings at once.
 */
#include "control_pixels.h"

#include <algorithm>

namespace {

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr int EdgeInset = 2;      // corners join the side edges in other shades
constexpr int CaptionInset = 3;   // inside the bevel

bool rowIs(const ScreenBlock& block, int y, Rgb colour)
{
    for (int x = EdgeInset; x < block.area.width - EdgeInset; ++x) {
        if (!nearColour(block.at(x, y), colour))
            return false;
    }
    return true;
}

bool anyNear(const ScreenBlock& block, int inset, Rgb colour, int tolerance)
{
    for (int y = inset; y < block.area.height - inset; ++y) {
        for (int x = inset; x < block.area.width - inset; ++x) {
            if (nearColour(block.at(x, y), colour, tolerance))
                return true;
        }
    }
    return false;
}

}  // namespace

bool showsRaisedButton(const ScreenBlock& button)
{
    return rowIs(button, 0, White) && rowIs(button, button.area.height - 1, Black) &&
           anyNear(button, CaptionInset, Black, 48);
}

bool showsTextOn(const ScreenBlock& area, Rgb face)
{
    // The face colour must occur exactly; only the dark pixel has a tolerance.
    return anyNear(area, 0, Black, 48) && std::ranges::find(area.pixels, face) != area.pixels.end();
}
