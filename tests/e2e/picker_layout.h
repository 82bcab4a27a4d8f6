// Where the picker's controls lie, taken from the program's own layout tables: a control's
// box and centre in its window's client area, the format options in their order on the
// panel, and the few points the tests use that are no control. Clicks live in
// picker_controls.h.
#pragma once

#include "palette/palette.h"
#include "info/info_window_layout.h"
#include "picker/main_window_layout.h"
#include "screen.h"

#include <stdexcept>
#include <string>
#include <string_view>

// A control of either window (both share one number space), in its own window's client
// coordinates. A number no control has fails to compile where the box is a constant, and
// throws, failing the test, where it is not.
constexpr ScreenRect controlBox(int control)
{
    for (const platform::ControlRow& row : MainWindowControls)
        if (row.number == control)
            return {row.box.x, row.box.y, row.box.width, row.box.height};
    for (const platform::ControlRow& row : InfoControls)
        if (row.number == control)
            return {row.box.x, row.box.y, row.box.width, row.box.height};
    throw std::invalid_argument("no control has the number " + std::to_string(control));
}

constexpr ClientPoint controlCentre(int control)
{
    const ScreenRect box = controlBox(control);
    return {box.x + box.width / 2, box.y + box.height / 2};
}

// The format options by their place on the panel, top to bottom: 0 "RGB" ... 6 "Your String".
inline constexpr int FormatCount = static_cast<int>(FormatOptions.size());
inline constexpr int HexFormat = 3;
inline constexpr int YourStringFormat = 6;

constexpr ClientPoint formatOption(int place)
{
    return controlCentre(FormatOptions.at(place).first);
}

constexpr std::string_view formatCaption(int place)
{
    for (const platform::ControlRow& row : MainWindowControls)
        if (row.number == FormatOptions.at(place).first)
            return row.text;
    return {};
}

// The centre of a swatch of the grid, in the main window's client area.
constexpr ClientPoint swatchCentre(int row, int column)
{
    return {SwatchPitch * column + SwatchSize / 2, SwatchPitch * row + SwatchSize / 2};
}
inline constexpr ClientPoint RedSwatchCentre = swatchCentre(0, 9);      // pure red, 255,0,0
inline constexpr ClientPoint WhiteSwatchCentre = swatchCentre(49, 18);  // white, the grid's last swatch

// Bare panel: below "Minimize" (which ends at y 400) and above INFO (from y 630) nothing is
// drawn, so a click there reaches no control and the pixel shows the panel's own colour.
inline constexpr ClientPoint PanelBackground{285, 500};
