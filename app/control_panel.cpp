/*
 * Builds the main window's controls from one constant table: each row gives a control's number,
 * kind, place and text, and one loop hands the rows to the platform layer in table order. The
 * table fixes layout, Tab order and option grouping together, so moving a row can change more than
 * where it sits in the list. Nothing is kept here afterwards; other code reaches a control by its
 * number from app/handles.h.
 */
#include "app/control_panel.h"

#include "app/handles.h"
#include "colour/formats.h"
#include "platform/platform.h"

#include <array>
#include <string_view>

namespace {

using platform::ControlKind;

// The rows are filled by position, so reordering these members means reordering every row of the
// table.
struct ControlRow {
    int number;
    ControlKind kind;
    // Left, top, width and height. The last-copy label at {5, 695, 315, 14} ends at 320 across and
    // 709 down, inside its frame, which ends at 323 and 714.
    platform::Box box;
    std::string_view text;
    // Left out by most rows and then false. One row in each run of option buttons sets it, so each
    // group starts with exactly one choice.
    bool initiallyOn = false;
};

// Creation order matters: a run of option buttons forms one group, and Tab follows this order.
constexpr std::array MainWindowControls{
    ControlRow{InfoButton, ControlKind::Button, {260, 630, 50, 20}, "INFO"},
    ControlRow{FormatRgbOption, ControlKind::OptionButton, {250, 200, 70, 14}, "RGB", true},
    ControlRow{FormatRgb16bitOption, ControlKind::OptionButton, {250, 216, 70, 14}, "RGB 16bit"},
    ControlRow{Format16bWordOption, ControlKind::OptionButton, {250, 232, 70, 14}, "16bWORD"},
    ControlRow{FormatHexOption, ControlKind::OptionButton, {250, 248, 70, 14}, "HEX"},
    ControlRow{FormatHexHashOption, ControlKind::OptionButton, {250, 264, 70, 14}, "HEX #"},
    ControlRow{FormatTftMeOption, ControlKind::OptionButton, {250, 280, 70, 14}, "TFT_ME"},
    ControlRow{FormatYourStringOption, ControlKind::OptionButton, {250, 296, 70, 14}, "Your String"},
    ControlRow{CopyHintLabel, ControlKind::Text, {250, 154, 55, 40}, "Copy with left click to clipboard"},
    ControlRow{StayOption, ControlKind::OptionButton, {250, 370, 70, 14}, "Stay", true},
    ControlRow{MinimizeOption, ControlKind::OptionButton, {250, 386, 70, 14}, "Minimize"},
    ControlRow{AfterClickHintLabel, ControlKind::Text, {250, 325, 70, 40}, "Minimize Window after color click"},
    ControlRow{RedValueLabel, ControlKind::Text, {250, 14, 25, 14}, ""},
    ControlRow{GreenValueLabel, ControlKind::Text, {275, 14, 25, 14}, ""},
    ControlRow{BlueValueLabel, ControlKind::Text, {300, 14, 25, 14}, ""},
    ControlRow{RedCaptionLabel, ControlKind::Text, {250, 2, 10, 14}, "R"},
    ControlRow{GreenCaptionLabel, ControlKind::Text, {275, 2, 10, 14}, "G"},
    ControlRow{BlueCaptionLabel, ControlKind::Text, {300, 2, 10, 14}, "B"},
    ControlRow{HexValueLabel, ControlKind::Text, {250, 44, 50, 14}, ""},
    ControlRow{HexCaptionLabel, ControlKind::Text, {250, 30, 50, 14}, "HEX"},
    ControlRow{Rgb16ValueLabel, ControlKind::Text, {250, 76, 50, 14}, ""},
    ControlRow{Rgb16CaptionLabel, ControlKind::Text, {250, 62, 50, 14}, "RGB16bit"},
    ControlRow{Word16ValueLabel, ControlKind::Text, {250, 110, 50, 14}, ""},
    ControlRow{Word16CaptionLabel, ControlKind::Text, {250, 94, 50, 14}, "16bWord"},
    ControlRow{TemplateField, ControlKind::StringField, {2, 655, 321, 18}, InitialTemplate},
    ControlRow{LastCopyFrame, ControlKind::Frame, {2, 678, 321, 36}, "Last click to clipboard"},
    ControlRow{LastCopyLabel, ControlKind::Text, {5, 695, 315, 14}, ""},
};

}  // namespace

// CopyHintLabel stands between the seven format options and Stay/Minimize in the table; without a
// control of another kind there, the two runs would merge into one group and choosing Stay would
// clear the format.
void createControlPanel()
{
    for (const ControlRow& row : MainWindowControls) {
        platform::createControl(MainWindow, row.number, row.kind, row.box, row.text);
        // The other options of the run are still off, so this equals selecting it once the run is complete.
        if (row.initiallyOn)
            platform::setOptionOn(row.number);
    }
}
