#include "picker/main_window.h"

#include "build_settings.h"
#include "colour/formats.h"
#include "image/app_icon.h"
#include "platform/platform.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace {

using platform::ControlKind;

// The numbers are fixed because both windows share one number space and the info
// window's numbers must never meet these; the gaps are numbers no control uses.
enum ControlNumber : int {
    InfoButton = 1,
    HexValueLabel = 4,
    HexCaptionLabel = 5,
    RedValueLabel = 6,
    GreenValueLabel = 7,
    BlueValueLabel = 8,
    RedCaptionLabel = 9,
    GreenCaptionLabel = 10,
    BlueCaptionLabel = 11,
    Rgb16ValueLabel = 12,
    Rgb16CaptionLabel = 13,
    Word16ValueLabel = 14,
    Word16CaptionLabel = 15,
    CopyHintLabel = 31,
    FormatRgbOption = 32,
    FormatRgb16bitOption = 33,
    Format16bWordOption = 34,
    FormatHexOption = 35,
    FormatHexHashOption = 36,
    FormatTftMeOption = 37,
    FormatYourStringOption = 38,
    AfterClickHintLabel = 41,
    StayOption = 42,
    MinimizeOption = 43,
    TemplateField = 66,
    LastCopyFrame = 77,
    LastCopyLabel = 78,
};

struct ControlRow {
    int number;
    ControlKind kind;
    platform::Box box;
    std::string_view text;
};

// Creation order matters: a run of option buttons forms one group, and Tab follows this order.
constexpr std::array MainWindowControls{
    ControlRow{InfoButton, ControlKind::Button, {260, 630, 50, 20}, "INFO"},
    ControlRow{FormatRgbOption, ControlKind::OptionButton, {250, 200, 70, 14}, "RGB"},
    ControlRow{FormatRgb16bitOption, ControlKind::OptionButton, {250, 216, 70, 14}, "RGB 16bit"},
    ControlRow{Format16bWordOption, ControlKind::OptionButton, {250, 232, 70, 14}, "16bWORD"},
    ControlRow{FormatHexOption, ControlKind::OptionButton, {250, 248, 70, 14}, "HEX"},
    ControlRow{FormatHexHashOption, ControlKind::OptionButton, {250, 264, 70, 14}, "HEX #"},
    ControlRow{FormatTftMeOption, ControlKind::OptionButton, {250, 280, 70, 14}, "TFT_ME"},
    ControlRow{FormatYourStringOption, ControlKind::OptionButton, {250, 296, 70, 14}, "Your String"},
    ControlRow{CopyHintLabel, ControlKind::Text, {250, 154, 55, 40}, "Copy with left click to clipboard"},
    ControlRow{StayOption, ControlKind::OptionButton, {250, 370, 70, 14}, "Stay"},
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
    ControlRow{TemplateField, ControlKind::StringField, {2, 655, 321, 18}, ""},
    ControlRow{LastCopyFrame, ControlKind::Frame, {2, 678, 321, 36}, "Last click to clipboard"},
    ControlRow{LastCopyLabel, ControlKind::Text, {5, 695, 315, 14}, ""},
};

constexpr std::array FormatOptions{
    std::pair{FormatRgbOption, OutputFormat::Rgb},
    std::pair{FormatRgb16bitOption, OutputFormat::Rgb16bit},
    std::pair{Format16bWordOption, OutputFormat::Word16},
    std::pair{FormatHexOption, OutputFormat::Hex},
    std::pair{FormatHexHashOption, OutputFormat::HexHash},
    std::pair{FormatTftMeOption, OutputFormat::TftMe},
    std::pair{FormatYourStringOption, OutputFormat::YourString},
};

// Shown instead of the text when the clipboard could not be taken.
constexpr std::string_view NothingCopiedText = "Nothing copied: the clipboard could not be taken";

int optionOf(OutputFormat chosen)
{
    for (const auto& [option, format] : FormatOptions)
        if (format == chosen)
            return option;
    return FormatRgbOption;
}

}  // namespace

bool openMainWindow()
{
    const platform::WindowLayout layout{
        .outerX = 500, .outerY = 20, .clientWidth = 325, .clientHeight = 720,
        .title = "QUORVEL " QUORVEL_VERSION, .hasMinimizeMaximize = true, .escapeRequestsClose = false,
        .drawIcons = [] { return platform::windowIconsOf(drawAppIcons()); }};
    return platform::openWindow(MainWindow, layout);
}

void createControlPanel(const PanelChoices& choices)
{
    for (const ControlRow& row : MainWindowControls)
        platform::createControl(MainWindow, row.number, row.kind, row.box, row.text);
    showChoices(choices);
}

void takeControlValue(PanelChoices& choices, int control, std::string text)
{
    for (const auto& [option, format] : FormatOptions)
        if (control == option)
            choices.format = format;
    if (control == StayOption || control == MinimizeOption)
        choices.minimizeAfterClick = control == MinimizeOption;
    if (control == TemplateField)
        choices.templateText = std::move(text);
}

// Only what differs is set: setting an option redraws its group, and setting the field
// puts its cursor back to the start.
void showChoices(const PanelChoices& choices)
{
    const int formatOption = optionOf(choices.format);
    if (!platform::isOptionOn(formatOption))
        platform::setOptionOn(formatOption);
    const int afterClickOption = choices.minimizeAfterClick ? MinimizeOption : StayOption;
    if (!platform::isOptionOn(afterClickOption))
        platform::setOptionOn(afterClickOption);
    platform::setControlText(TemplateField, choices.templateText);
}

bool isInfoButton(int control)
{
    return control == InfoButton;
}

void paintPalette(const Raster& paletteImage)
{
    const platform::PixelsView pixels{paletteImage.width, paletteImage.height, paletteImage.rgb.data(),
                                      paletteImage.revision};
    platform::paintPixels(MainWindow, pixels, 0, 0);
}

void showReadout(const ColorReadout& readout)
{
    platform::setControlText(RedValueLabel, decimalText(readout.red));
    platform::setControlText(GreenValueLabel, decimalText(readout.green));
    platform::setControlText(BlueValueLabel, decimalText(readout.blue));
    platform::setControlText(HexValueLabel, readout.hex6);
    platform::setControlText(Rgb16ValueLabel, decimalText(readout.rgByte) + "  " + decimalText(readout.gbByte));
    platform::setControlText(Word16ValueLabel, decimalText(readout.word16));
}

void copyReadout(const ColorReadout& readout, const PanelChoices& choices)
{
    const std::string text = formatText(choices.format, readout, choices.templateText);
    // The label never claims a copy that did not reach the clipboard.
    const bool copied = platform::putClipboardText(text);
    platform::setControlText(LastCopyLabel, copied ? std::string_view(text) : NothingCopiedText);
}

void minimizeIfChosen(const PanelChoices& choices)
{
    if (choices.minimizeAfterClick)
        platform::minimizeWindow(MainWindow);
}
