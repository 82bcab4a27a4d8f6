// libFuzzer target for quorvel-image's decoding and conversion: the first byte picks the
// options (form, dithering, rounding, alpha, key, byte and channel order), the rest is the
// picture file, read through the same decoders from memory. Looks for crashes, leaks and
// undefined behaviour in our code and in the libraries as we drive them; and checks that a
// picture that went through gave a raw output of two bytes a pixel.
#include "picture/decode/orientation.h"
#include "picture/picture_conversion.h"

#include <cstdio>
#include <string>

namespace {

constexpr OutputForm Forms[] = {OutputForm::Raw, OutputForm::C, OutputForm::Bytes, OutputForm::MicroPython,
                                OutputForm::Lvgl9, OutputForm::Lvgl9Bin, OutputForm::Lvgl8, OutputForm::Raw};
constexpr Dithering Ditherings[] = {Dithering::None, Dithering::Ordered, Dithering::Diffusion, Dithering::None};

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
    // choices.maxPixels stays quorvel-image's default: tests/fuzz/run holds the memory to what it allows.

    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    std::size_t written = 0;
    const ConversionResult result = convertPicture(file, choices, "fuzzed", "fuzzed input", [&](std::string_view bytes) {
        written += bytes.size();
    });
    std::fclose(file);
    if (result.problem.empty() && choices.form == OutputForm::Raw && !choices.colour.keepAlpha && (written == 0 || written % 2 != 0))
        __builtin_trap();   // a picture that went through has at least one pixel, two bytes each
    return 0;
}
