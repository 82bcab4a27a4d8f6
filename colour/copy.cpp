/*
 * Takes a readout to the clipboard: the option found on picks the format, formatText makes the
 * text, and the label then shows that same text or a notice of failure, depending on what the
 * platform call returned.
 */
#include "colour/copy.h"

#include "app/handles.h"
#include "platform/platform.h"

#include <array>
#include <string>
#include <utility>

namespace {

constexpr std::array FormatOptions{
    std::pair{FormatRgbOption, OutputFormat::Rgb},
    std::pair{FormatRgb16bitOption, OutputFormat::Rgb16bit},
    std::pair{Format16bWordOption, OutputFormat::Word16},
    std::pair{FormatHexOption, OutputFormat::Hex},
    std::pair{FormatHexHashOption, OutputFormat::HexHash},
    std::pair{FormatTftMeOption, OutputFormat::TftMe},
    std::pair{FormatYourStringOption, OutputFormat::YourString},
};

}  // namespace

OutputFormat selectedFormat()
{
    // Tried in table order, so with several options on the earliest row wins; with none on, the
    // format is Rgb.
    for (const auto& [option, format] : FormatOptions)
        if (platform::isOptionOn(option))
            return format;
    return OutputFormat::Rgb;
}

void copyReadout(const ColorReadout& readout)
{
    const OutputFormat format = selectedFormat();
    // The template field is read only for the one format that uses it.
    const std::string templateText = format == OutputFormat::YourString ? platform::fieldText(TemplateField) : "";
    const std::string text = formatText(format, readout, templateText);
    // The label never claims a copy that did not reach the clipboard.
    const bool copied = platform::putClipboardText(text);
    platform::setControlText(LastCopyLabel, copied ? std::string_view(text) : NothingCopiedText);
}
