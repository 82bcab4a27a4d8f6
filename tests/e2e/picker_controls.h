// Where the picker's controls lie in its main window's client area, and the steps a user
// takes with them: a click that waits until the window manager has let it through, and
// typing a new template into the template field.
#pragma once

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_run.h"

#include <array>
#include <ostream>
#include <string_view>

struct Point {
    int x = 0;
    int y = 0;
};
std::ostream& operator<<(std::ostream& out, Point point);   // "(x, y)"

// Client coordinates of the controls, a few pixels inside their boxes.
inline Point formatOption(int index)   // 0 "RGB" ... 6 "Your String"
{
    return {285, 200 + 16 * index + 7};
}
inline constexpr Point StayOption{285, 377};
inline constexpr Point MinimizeOption{285, 393};
inline constexpr Point TemplateField{160, 663};
inline constexpr Point InfoButton{285, 640};
inline constexpr Point PanelBackground{285, 500};

inline constexpr int FormatCount = 7;
inline constexpr std::array<const char*, FormatCount> FormatCaptions = {
    "RGB", "RGB 16bit", "16bWORD", "HEX", "HEX #", "TFT_ME", "Your String"};
inline constexpr int YourStringFormat = 6;

// Clicks where a control lies; the click returns once the window manager has let it through.
void clickAt(const PickerRun& run, Point point);
// Clicks into the template field, selects all of it and types `text` in its place; false when
// a character has no key on the server.
bool replaceTemplate(const PickerRun& run, std::string_view text);
