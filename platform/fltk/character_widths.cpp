/*
 * Finds or adds the table for the current font, then fills in an ASCII width the first time it is
 * asked for; other characters are measured on each call.
 */
#include "platform/fltk/character_widths.h"

#include <FL/fl_draw.H>

#include <array>
#include <vector>

namespace platform {

namespace {

constexpr double Unmeasured = -1;

struct FaceWidths {
    Fl_Font face = 0;
    Fl_Fontsize size = 0;
    std::array<double, 128> ascii{};
};

std::vector<FaceWidths> faces;   // a handful: the faces and sizes captions are drawn in

// The reference holds until the next face is added, since growing the vector can move its
// elements.
FaceWidths& currentFace()
{
    for (FaceWidths& known : faces) {
        if (known.face == fl_font() && known.size == fl_size())
            return known;
    }
    FaceWidths& added = faces.emplace_back(FaceWidths{fl_font(), fl_size(), {}});
    added.ascii.fill(Unmeasured);
    return added;
}

double measured(std::string_view character)
{
    return fl_width(character.data(), static_cast<int>(character.size()));
}

}  // namespace

double characterWidth(std::string_view character)
{
    const auto byte = static_cast<unsigned char>(character.front());
    // Also keeps the index within the 128 entries when a lone byte is not ASCII.
    if (character.size() != 1 || byte >= 0x80)
        return measured(character);
    double& width = currentFace().ascii[byte];
    if (width == Unmeasured)
        width = measured(character);
    return width;
}

}  // namespace platform
