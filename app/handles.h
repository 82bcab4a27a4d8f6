// The numbers by which the program names its windows, images and controls.
// Both windows share one space of control numbers.
#pragma once

// Passed as plain int to the platform calls and compared with an event's window, hence the
// unscoped enum.
enum WindowNumber : int { MainWindow = 0, InfoWindow = 1 };

// Counted separately from windows: 0 is both the palette image and the main window.
enum ImageNumber : int { PaletteImage = 0, MarkerBackup = 1 };

// Values need not be contiguous but must stay unique across both windows: the event loop tests for
// the INFO button by control number alone, before it looks at the event's window.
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
    AuthorLabel = 27,
    WebPageLink = 28,
    EmailLink = 29,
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
    DonateButton = 80,
    InfoTitleLabel = 90,
    RightsNoticeLabel = 91,
    FreewareLabel = 92,
    FormatHelpFrame = 100,
};
