// libFuzzer target for quorvel-image's decoding and conversion: the first byte picks the
// options (form, dithering, rounding, alpha, key, byte and channel order), the rest is the
// picture file, read through the same decoders from memory; its last byte, which the
// decoders read past, also picks a pixel format (or RGB565), its threshold and palette. Looks for crashes, leaks and
// undefined behaviour in our code and in the libraries as we drive them; and checks that a
// picture that went through gave a raw output of two bytes a pixel.
#include "picture/decode/orientation.h"
#include "picture/picture_conversion.h"
#include "picture/pixels/pixel_format.h"

#include <cstdio>
#include <string>

namespace {

constexpr OutputForm Forms[] = {OutputForm::Raw, OutputForm::C, OutputForm::Bytes, OutputForm::MicroPython,
                                OutputForm::Lvgl9, OutputForm::Lvgl9Bin, OutputForm::Lvgl8, OutputForm::Raw};
constexpr Dithering Ditherings[] = {Dithering::None, Dithering::Ordered, Dithering::Diffusion, Dithering::None};
constexpr const char* PanelPalettes[] = {"", "acep7", "mono", "grey16"};

// The pixel choices the last byte picks, left as RGB565 where they cannot go with the rest.
void choosePixels(std::uint8_t last, ConversionChoices& choices)
{
    const auto formats = pixelFormats();
    const std::size_t pick = last % (formats.size() + 1);
    if (pick == 0)
        return;
    PixelChoices pixels;
    pixels.format = &formats[pick - 1];
    if (last & 0x80)
        pixels.threshold = last & 0x7F;
    pixels.palette = PanelPalettes[last >> 5 & 3];
    pixels.atkinson = choices.colour.dithering == Dithering::Diffusion && (last & 0x40) != 0;
    if (pixels.format->name == "epaper4")
        pixels.palette = "acep7";
    for (int attempt = 0; attempt < 2; ++attempt) {
        const GivenFlags given{choices.swapBytes, choices.colour.blueFirst, choices.colour.rounding == WordRounding::Truncate,
                               choices.colour.keepAlpha, choices.colour.key.has_value(), choices.colour.dithering != Dithering::None};
        if (pixelChoicesProblem(pixels, choices.form, choices.colour, given).empty()) {
            choices.pixels = pixels;
            return;
        }
        // Once more with the flags that belong to RGB565 alone dropped, and the threshold and palette.
        choices.swapBytes = choices.colour.blueFirst = choices.colour.keepAlpha = false;
        choices.colour.rounding = WordRounding::Nearest;
        choices.colour.key.reset();
        pixels.threshold.reset();
        pixels.palette = pixels.format->name == "epaper4" ? "acep7" : "";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t choice = data[0];
    ++data, --size;
    exifOrientation(data, size);

    ConversionChoices choices;
    choices.form = Forms[choice & 7];
    choices.colour.dithering = Ditherings[choice >> 3 & 3];
    choices.colour.rounding = choice & 0x20 ? WordRounding::Truncate : WordRounding::Nearest;
    choices.colour.keepAlpha = (choice & 0xC0) == 0x40;
    if ((choice & 0xC0) == 0x80)
        choices.colour.key = makeColor24(255, 0, 255);
    choices.swapBytes = (choice & 0xC0) == 0xC0;
    choices.colour.blueFirst = choice & 0x10;
    if (size > 0)
        choosePixels(data[size - 1], choices);
    // choices.maxPixels stays quorvel-image's default: tests/fuzz/run holds the memory to what it allows.

    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    std::size_t written = 0;
    const ConversionResult result = convertPicture(file, choices, "fuzzed", "fuzzed input", [&](std::string_view bytes) {
        written += bytes.size();
    });
    std::fclose(file);
    const bool rgb565 = choices.pixels.format == nullptr;
    if (rgb565 && result.problem.empty() && choices.form == OutputForm::Raw && !choices.colour.keepAlpha && (written == 0 || written % 2 != 0))
        __builtin_trap();   // a picture that went through has at least one pixel, two bytes each
    return 0;
}
