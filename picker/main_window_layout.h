// The main window's title and control panel as data: each control's number, kind, box and
// caption in creation order, and which option stands for which format. The program builds
// the panel from these tables and the end-to-end tests find the controls in them; what a
// control does when used lives in main_window.cpp.
#pragma once

#include "build_settings.h"
#include "colour/formats.h"
#include "platform/platform.h"

#include <array>
#include <string_view>
#include <utility>

inline constexpr std::string_view MainWindowTitle = "QUORVEL " QUORVEL_VERSION;

// The numbers are fixed because both windows share one number space and the info
// window's numbers must never meet these; the gaps are numbers no control uses.
enum MainWindowControl : int {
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

// Creation order matters: a run of option buttons forms one group, and Tab follows this order.
inline constexpr auto MainWindowControls = std::to_array<platform::ControlRow>({
    {InfoButton, platform::ControlKind::Button, {260, 630, 50, 20}, "INFO"},
    {FormatRgbOption, platform::ControlKind::OptionButton, {250, 200, 70, 14}, "RGB"},
    {FormatRgb16bitOption, platform::ControlKind::OptionButton, {250, 216, 70, 14}, "RGB 16bit"},
    {Format16bWordOption, platform::ControlKind::OptionButton, {250, 232, 70, 14}, "16bWORD"},
    {FormatHexOption, platform::ControlKind::OptionButton, {250, 248, 70, 14}, "HEX"},
    {FormatHexHashOption, platform::ControlKind::OptionButton, {250, 264, 70, 14}, "HEX #"},
    {FormatTftMeOption, platform::ControlKind::OptionButton, {250, 280, 70, 14}, "TFT_ME"},
    {FormatYourStringOption, platform::ControlKind::OptionButton, {250, 296, 70, 14}, "Your String"},
    {CopyHintLabel, platform::ControlKind::Text, {250, 154, 55, 40}, "Copy with left click to clipboard"},
    {StayOption, platform::ControlKind::OptionButton, {250, 370, 70, 14}, "Stay"},
    {MinimizeOption, platform::ControlKind::OptionButton, {250, 386, 70, 14}, "Minimize"},
    {AfterClickHintLabel, platform::ControlKind::Text, {250, 325, 70, 40},
               "Minimize Window after color click"},
    {RedValueLabel, platform::ControlKind::Text, {250, 14, 25, 14}, ""},
    {GreenValueLabel, platform::ControlKind::Text, {275, 14, 25, 14}, ""},
    {BlueValueLabel, platform::ControlKind::Text, {300, 14, 25, 14}, ""},
    {RedCaptionLabel, platform::ControlKind::Text, {250, 2, 10, 14}, "R"},
    {GreenCaptionLabel, platform::ControlKind::Text, {275, 2, 10, 14}, "G"},
    {BlueCaptionLabel, platform::ControlKind::Text, {300, 2, 10, 14}, "B"},
    {HexValueLabel, platform::ControlKind::Text, {250, 44, 50, 14}, ""},
    {HexCaptionLabel, platform::ControlKind::Text, {250, 30, 50, 14}, "HEX"},
    {Rgb16ValueLabel, platform::ControlKind::Text, {250, 76, 50, 14}, ""},
    {Rgb16CaptionLabel, platform::ControlKind::Text, {250, 62, 50, 14}, "RGB16bit"},
    {Word16ValueLabel, platform::ControlKind::Text, {250, 110, 50, 14}, ""},
    {Word16CaptionLabel, platform::ControlKind::Text, {250, 94, 50, 14}, "16bWord"},
    {TemplateField, platform::ControlKind::StringField, {2, 655, 321, 18}, ""},
    {LastCopyFrame, platform::ControlKind::Frame, {2, 678, 321, 36}, "Last click to clipboard"},
    {LastCopyLabel, platform::ControlKind::Text, {5, 695, 315, 14}, ""},
});

// Top to bottom, as the options stand on the panel.
inline constexpr std::array FormatOptions{
    std::pair{FormatRgbOption, OutputFormat::Rgb},
    std::pair{FormatRgb16bitOption, OutputFormat::Rgb16bit},
    std::pair{Format16bWordOption, OutputFormat::Word16},
    std::pair{FormatHexOption, OutputFormat::Hex},
    std::pair{FormatHexHashOption, OutputFormat::HexHash},
    std::pair{FormatTftMeOption, OutputFormat::TftMe},
    std::pair{FormatYourStringOption, OutputFormat::YourString},
};
