/*
 * Settles which pixel format a run writes and refuses command-line choices that contradict it. A
 * format is first sorted into colour channels, levels or palette indices, and most refusals follow
 * from that kind. The byte-order twin is found through the format's name, both for writing with
 * --swap and for refusing --swap where there is no twin. pixelChoicesProblem() has to pass before
 * outputPixelFormat() is relied on with a swap, since the latter quietly keeps the given order
 * when no twin exists.
 */
#include "picture/pixel_choices.h"

#include "picture/forms/form_traits.h"
#include "picture/pixels/panel_palettes.h"

#include <string_view>

namespace {

constexpr bool hasColourChannels(const PixelFormat& format)
{
    return format.red.present() && format.green.present() && format.blue.present();
}

// "rgb565be" <-> "rgb565le": the table names the two byte orders of one format so.
std::string twinName(std::string_view name)
{
    // Only the suffix changes, so the result may name no format: "xrgb8888le" gives "xrgb8888be",
    // which the lookup in otherByteOrder() then has to reject.
    if (name.ends_with("be"))
        return std::string(name.substr(0, name.size() - 2)) + "le";
    if (name.ends_with("le"))
        return std::string(name.substr(0, name.size() - 2)) + "be";
    return "";
}

// Ends a refusal with the format in force, which the user may not have typed when it came from the
// form's default.
std::string forFormat(const PixelFormat& format)
{
    return " (--pixels " + std::string(format.name) + ")";
}

}  // namespace

PixelKind pixelKind(const PixelFormat& format)
{
    // Tested first because an indexed format has no colour channels either: i4 would otherwise
    // count as Levels.
    if (format.isIndexed())
        return PixelKind::Palette;
    return hasColourChannels(format) ? PixelKind::Direct : PixelKind::Levels;
}

bool inTwoPlanes(const PixelChoices& pixels)
{
    const PanelPalette* panel = findPanelPalette(pixels.palette);
    return panel != nullptr && panel->twoPlanes;
}

const PixelFormat* otherByteOrder(const PixelFormat& format)
{
    const std::string twin = twinName(format.name);
    return twin.empty() ? nullptr : findPixelFormat(twin);
}

const PixelFormat& outputPixelFormat(const PixelChoices& pixels, OutputForm form, bool swapBytes)
{
    if (pixels.format == nullptr)
        return pixelFormatFor(form, swapBytes);
    // Without a twin this falls through to the format as given.
    if (swapBytes)
        if (const PixelFormat* other = otherByteOrder(*pixels.format))
            return *other;
    return *pixels.format;
}

// Reports the first conflict only. The order matters: later checks lean on what earlier ones have
// ruled out.
std::string pixelChoicesProblem(const PixelChoices& pixels, OutputForm form, const ColourChoices& colour, GivenFlags given)
{
    // These choices mean nothing for the default RGB565, so the message asks for --pixels. The
    // mask is left out of the list because it works with colour formats, the default included.
    if (pixels.format == nullptr &&
        (pixels.threshold || pixels.invert || !pixels.palette.empty() || pixels.colours != 0 || pixels.atkinson))
        return "--threshold, --invert, --palette, --colours and --dither atkinson choose levels or a palette: "
               "give --pixels with a grey, alpha or indexed format";
    // Unswapped, so that messages name the format as chosen; --swap is judged separately below.
    const PixelFormat& format = outputPixelFormat(pixels, form, false);
    if (inTwoPlanes(pixels)) {
        if (format.name != "mono-hlsb")
            return "--palette " + pixels.palette + " writes two 1-bit planes as GxEPD2 draws them: give --pixels mono-hlsb";
        if (form != OutputForm::C && form != OutputForm::Bytes && form != OutputForm::Raw)
            return "--palette " + pixels.palette + " writes two planes: use --format c, bytes or raw";
        // mono-hlsb is a 1-bit level format, so the general checks below would let both flags
        // through.
        if (pixels.threshold || pixels.invert)
            return "--palette " + pixels.palette + " maps each pixel to the nearest of its colours: drop --threshold and --invert";
    }
    const PixelKind kind = pixelKind(format);
    const std::string named = forFormat(format);
    if (given.swap && otherByteOrder(format) == nullptr)
        return "--swap: " + std::string(format.name) + " has one byte order only" + named;
    if (given.bgr && kind != PixelKind::Direct)
        return "--bgr swaps red and blue, and " + std::string(format.name) + " has no colour channels" + named;
    if (given.truncate && kind != PixelKind::Direct)
        return "--truncate drops a channel's low bits, for colour formats only" + named;
    // A format such as argb8888le already carries alpha in each pixel.
    if (given.alpha && (kind != PixelKind::Direct || format.hasAlpha()))
        return "--alpha adds an alpha plane to a colour format without alpha of its own" + named;
    if (given.key && !isRgb565(format))
        return "--key gives the transparent colour as an RGB565 word, for the rgb565 formats only" + named;
    if (pixels.mask && (kind != PixelKind::Direct || given.alpha))
        return "--mask writes a 1-bit mask from alpha beside colour data, for colour formats without --alpha" + named;
    if (pixels.mask && form != OutputForm::C && form != OutputForm::Bytes)
        return "--mask writes a C array beside the colours: use --format c or bytes";
    if (pixels.atkinson && kind == PixelKind::Direct)
        return "--dither atkinson is for grey, alpha and indexed formats; use diffusion for colour" + named;
    // i1 also has one bit a pixel, but its kind is Palette, so a threshold is refused there while
    // a1 and the mono formats take one.
    const bool oneBitLevels = kind == PixelKind::Levels && format.bitsPerPixel == 1;
    if (pixels.threshold && !oneBitLevels)
        return "--threshold splits pixels into two levels, for 1-bit formats only" + named;
    // Ordered dithering counts only when the flag was typed; as a mere default it does not block
    // --threshold.
    if (pixels.threshold && given.dither && colour.dithering == Dithering::Ordered)
        return "--threshold: ordered dithering has a threshold of its own at each pixel";
    if (pixels.invert && kind != PixelKind::Levels)
        return "--invert turns grey or alpha levels over, for those formats only" + named;
    // Two-plane palettes go with mono-hlsb, whose kind is Levels, hence the exception.
    if (!pixels.palette.empty() && kind != PixelKind::Palette && !inTwoPlanes(pixels))
        return "--palette is for the indexed formats (i1, i2, i4, i8, epaper4), or bwr and bwy with mono-hlsb" + named;
    if (pixels.colours != 0 && (kind != PixelKind::Palette || !pixels.palette.empty()))
        return "--colours chooses a palette from the picture, for an indexed format without --palette" + named;
    // Only an indexed format gets here with a nonzero count, and 0, the format's own count, never
    // exceeds the limit.
    if (pixels.colours > format.paletteColours())
        return "--colours " + std::to_string(pixels.colours) + ": " + std::string(format.name) + " holds " +
               std::to_string(format.paletteColours()) + " colours";
    if (format.name == "epaper4") {
        const PanelPalette* panel = findPanelPalette(pixels.palette);
        if (panel == nullptr || panel->codeBits != 4)
            return "epaper4 holds a 4-bit panel's codes: give --palette acep7, spectra6 or grey16";
    }
    // Only a panel's palette has a size known here. Two-plane palettes are exempt: their codes are
    // spread over two 1-bit planes, so one plane's format does not limit them.
    if (const PanelPalette* panel = findPanelPalette(pixels.palette);
        panel != nullptr && !panel->twoPlanes && panel->colours.size() > format.paletteColours())
        return "--palette " + pixels.palette + " has " + std::to_string(panel->colours.size()) + " colours, more than " +
               std::string(format.name) + " holds";
    return carriesProblem(form, format);
}
