/*
 * Connects the main window's controls with PanelChoices in both directions and shows the readout
 * of a colour. createControlPanel() fills the window that openMainWindow() opens. After that
 * takeControlValue() carries a control's new value into the choices, and showChoices() carries
 * choices back to the controls. The choices belong to the caller and are passed in on each call;
 * nothing is remembered here.
 */
#include "picker/main_window.h"

#include "palette/app_icon.h"
#include "picker/main_window_layout.h"
#include "platform/platform.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

// Shown instead of the text when the clipboard could not be taken.
constexpr std::string_view NothingCopiedText = "Nothing copied: the clipboard could not be taken";

// Searches by format the same table that takeControlValue() searches by control number. A format
// without an entry falls back to FormatRgbOption.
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
        .title = MainWindowTitle, .hasMinimizeMaximize = true, .escapeRequestsClose = false,
        .drawIcons = [] { return platform::windowIconsOf(drawAppIcons()); }};
    return platform::openWindow(MainWindow, layout);
}

void createControlPanel(const PanelChoices& choices)
{
    for (const platform::ControlRow& row : MainWindowControls)
        platform::createControl(MainWindow, row.number, row.kind, row.box, row.text);
    // Comes last because the controls must exist before their state can be read or set.
    showChoices(choices);
}

// Changes the choices only and touches no control. A number that matches none of the tests leaves
// them as they were, so the caller need not sort out other controls first.
void takeControlValue(PanelChoices& choices, int control, std::string text)
{
    for (const auto& [option, format] : FormatOptions)
        if (control == option)
            choices.format = format;
    // The outer test matters: the comparison alone would clear the flag for any control other than
    // MinimizeOption.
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
    // The view gets a pointer to the raster's bytes, not a copy, so the raster must stay alive and
    // keep its size while the view is in use.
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
    // Two byte values share this label, with two spaces between them so that they do not read as
    // one number.
    platform::setControlText(Rgb16ValueLabel, decimalText(readout.rgByte) + "  " + decimalText(readout.gbByte));
    platform::setControlText(Word16ValueLabel, decimalText(readout.word16));
}

void copyReadout(const ColorReadout& readout, const PanelChoices& choices)
{
    // The text is made once, so the label shows the same string that was offered to the clipboard.
    const std::string text = formatText(choices.format, readout, choices.templateText);
    // The label never claims a copy that did not reach the clipboard.
    const bool copied = platform::putClipboardText(text);
    // Both arms need one type, hence the std::string_view around text, which is a local that
    // outlives the call.
    platform::setControlText(LastCopyLabel, copied ? std::string_view(text) : NothingCopiedText);
}

void minimizeIfChosen(const PanelChoices& choices)
{
    if (choices.minimizeAfterClick)
        platform::minimizeWindow(MainWindow);
}
