/*
 * Chooses and builds the mapping that turns RGBA rows into a format's pixel values. A caller asks
 * needsWholePicture whether to hold the picture, passes what it holds to analysePicture for the
 * threshold and palette, then gives the result to makeValueMapping and feeds the mapping rows in
 * turn. Direct colour, grey or alpha levels, and palettes each have a ValueMapping around their
 * own converter. A palette travels as two parallel lists, the colours to match against and the
 * codes to write.
 */
#include "picture/value_mapping.h"

#include "picture/pixels/channel_levels.h"
#include "picture/pixels/colour_quantiser.h"
#include "picture/pixels/panel_palettes.h"
#include "picture/pixels/palette_sources.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// A palette file is a few hundred lines at most; a larger one is not a palette.
constexpr std::streamsize LargestPaletteFile = 1 << 20;

// The Atkinson choice counts only for diffusion; with no dithering or ordered dithering it has no
// effect.
PaletteDithering levelDithering(const ConversionChoices& choices)
{
    switch (choices.colour.dithering) {
    case Dithering::None:
        return PaletteDithering::None;
    case Dithering::Ordered:
        return PaletteDithering::Ordered;
    case Dithering::Diffusion:
        break;
    }
    return choices.pixels.atkinson ? PaletteDithering::Atkinson : PaletteDithering::FloydSteinberg;
}

// The one kind of format that needs a picture-wide threshold. A 1-bit alpha-only format fails the
// grey test and so keeps the threshold it is given.
bool isLuminanceMono(const PixelFormat& format)
{
    return pixelKind(format) == PixelKind::Levels && format.grey.present() && format.bitsPerPixel == 1;
}

// A format with an alpha channel of its own keeps each pixel's colour as it is, uncomposited,
// and its alpha quantised into the channel, as --alpha keeps them for a plane beside.
ColourChoices withOwnAlpha(ColourChoices colour, const PixelFormat& format)
{
    colour.keepAlpha = colour.keepAlpha || format.hasAlpha();
    return colour;
}

class ColourMapping : public ValueMapping {
public:
    ColourMapping(const ColourChoices& colour, const PixelFormat& format, std::uint32_t width)
        : converter(withOwnAlpha(colour, format), format, width), alphaChannel(format.alpha), rounding(colour.rounding),
          ownAlpha(format.hasAlpha() ? width : 0)
    {
    }
    void mapRow(const std::uint8_t* rgba, std::uint32_t* values, std::uint8_t* alpha) override
    {
        // A format with its own alpha channel takes the other path, where alpha goes into the
        // value and the `alpha` argument is left unwritten.
        if (!alphaChannel.present()) {
            converter.convert(rgba, values, alpha);
            return;
        }
        converter.convert(rgba, values, ownAlpha.data());
        // The converter's alpha goes to a scratch row first, then each byte is cut to the
        // channel's bits and ORed into place: a level of 15 with a shift of 12 adds 0xF000. The
        // scratch row is `width` long only for formats with alpha, and so also bounds this loop.
        for (std::size_t x = 0; x < ownAlpha.size(); ++x)
            values[x] |= quantiseChannel(ownAlpha[x], alphaChannel.bits, rounding) << alphaChannel.shift;
    }
    std::uint64_t keyCollisions() const override { return converter.keyCollisions(); }

private:
    RowConverter converter;
    PixelChannel alphaChannel;
    WordRounding rounding;
    std::vector<std::uint8_t> ownAlpha;
};

// The alpha bytes beside the values, for --mask.
void copyAlpha(const std::uint8_t* rgba, std::uint32_t width, std::uint8_t* alpha)
{
    if (alpha != nullptr)
        for (std::uint32_t x = 0; x < width; ++x)
            alpha[x] = rgba[std::size_t{x} * 4 + 3];
}

// Levels come from the mapper; the alpha plane beside them is the source's own byte, neither
// dithered nor inverted.
class LevelMapping : public ValueMapping {
public:
    LevelMapping(const LevelChoices& levels, std::uint32_t width) : mapper(levels, width), width(width) {}
    void mapRow(const std::uint8_t* rgba, std::uint32_t* values, std::uint8_t* alpha) override
    {
        mapper.mapRow(rgba, values);
        copyAlpha(rgba, width, alpha);
    }

private:
    LevelMapper mapper;
    std::uint32_t width;
};

// Matches pixels against the palette, then swaps each index for the code the display expects. It
// needs `codes` to be as long as the palette, which settlePalette sees to when it succeeds.
class PaletteMapping : public ValueMapping {
public:
    PaletteMapping(const PictureAnalysis& analysis, PaletteDithering dithering, Color24 background, std::uint32_t width)
        : mapper(analysis.palette, dithering, background, width), codes(analysis.codes), width(width)
    {
    }
    void mapRow(const std::uint8_t* rgba, std::uint32_t* values, std::uint8_t* alpha) override
    {
        mapper.mapRow(rgba, values);
        // The mapper leaves palette indices in `values`, translated in place: with codes {0, 1,
        // 3}, index 2 is written as 3. For a palette that is no panel's, the codes equal the
        // indices and nothing changes.
        for (std::uint32_t x = 0; x < width; ++x)
            values[x] = codes[values[x]];
        copyAlpha(rgba, width, alpha);
    }

private:
    PaletteMapper mapper;
    std::vector<std::uint32_t> codes;
    std::uint32_t width;
};

// Returns "" on success or the message to show; `colours` is replaced only on success.
std::string readPaletteFile(const std::string& path, std::uint32_t maxColours, std::vector<Color24>& colours)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "--palette: cannot read " + path;
    // One byte more than the limit is asked for, so that a file of exactly 1 MiB passes while a
    // longer one shows itself in gcount().
    std::string text(static_cast<std::size_t>(LargestPaletteFile) + 1, '\0');
    file.read(text.data(), LargestPaletteFile + 1);
    // A file shorter than the request sets eof and fail, which is the normal case here; only bad()
    // means the read itself broke.
    if (file.bad())
        return "--palette: cannot read " + path;
    if (file.gcount() > LargestPaletteFile)
        return "--palette: " + path + " is larger than a palette file (1 MiB)";
    text.resize(static_cast<std::size_t>(file.gcount()));
    PaletteReading reading = readPaletteText(text, maxColours);
    if (!reading.problem.empty())
        return "--palette: " + path + " line " + std::to_string(reading.problemLine) + ": " + reading.problem;
    if (reading.colours.empty())
        return "--palette: " + path + " holds no colour";
    colours = std::move(reading.colours);
    return "";
}

// The picture's pixels over the background, as the palette is chosen for them.
void compositeInPlace(std::span<std::uint8_t> rgba, Color24 background)
{
    const int under[3] = {redOf(background), greenOf(background), blueOf(background)};
    for (std::size_t at = 0; at < rgba.size(); at += 4) {
        const int alpha = rgba[at + 3];
        // Adding 127 rounds to nearest: 200 at alpha 127 over black is 25400 / 255 = 99.6 and
        // becomes 100, where plain division would give 99. At alpha 255 the channel comes out
        // unchanged.
        for (int channel = 0; channel < 3; ++channel)
            rgba[at + channel] = static_cast<std::uint8_t>((rgba[at + channel] * alpha + under[channel] * (255 - alpha) + 127) / 255);
        rgba[at + 3] = 255;
    }
}

// Fills the palette and codes from the first source that applies: a panel palette by name, the
// picture's own, a file, or one chosen from the pixels. Returns "" or the problem, and on a
// problem the codes stay empty, so the analysis must not be used for mapping.
std::string settlePalette(const ConversionChoices& choices, const PixelFormat& format, std::span<std::uint8_t> whole,
                          PictureShape shape, std::span<const Color24> own, PictureAnalysis& analysis)
{
    const PixelChoices& pixels = choices.pixels;
    if (const PanelPalette* panel = findPanelPalette(pixels.palette)) {
        for (const PanelColour& colour : panel->colours) {
            analysis.palette.push_back(colour.shown);
            analysis.codes.push_back(colour.code);
        }
        return "";
    }
    const std::optional<std::vector<Color24>> kept = ownPaletteIfItFits(own, format.index.bits);
    // The picture's own palette gives way to any --palette, and to a --colours smaller than it; a
    // count of 0 means no limit was asked for.
    if (pixels.palette.empty() && kept && (pixels.colours == 0 || kept->size() <= pixels.colours)) {
        analysis.palette = *kept;
    } else if (!pixels.palette.empty()) {
        if (std::string problem = readPaletteFile(pixels.palette, format.paletteColours(), analysis.palette); !problem.empty())
            return problem;
    } else {
        // The chooser's exceptions become a message, so that a refusal reaches the caller in the
        // same way as an unreadable palette file.
        try {
            const std::uint32_t wanted = pixels.colours != 0 ? pixels.colours : format.paletteColours();
            compositeInPlace(whole, choices.colour.background);
            analysis.palette = choosePalette(whole, shape, wanted);
        } catch (const std::exception& error) {
            return std::string("cannot choose a palette: ") + error.what();
        }
    }
    // Outside the panel palettes the value written is the index itself, so the codes simply count
    // up: 0, 1, 2 and so on.
    for (std::uint32_t index = 0; index < analysis.palette.size(); ++index)
        analysis.codes.push_back(index);
    return "";
}

}  // namespace

// The picture's own palette is not known here, so an indexed format without --palette answers true
// even if analysePicture then keeps that palette and never looks at the pixels.
bool needsWholePicture(const ConversionChoices& choices, const PixelFormat& format)
{
    if (inTwoPlanes(choices.pixels))
        return false;
    if (isLuminanceMono(format))
        return !choices.pixels.threshold && choices.colour.dithering != Dithering::Ordered;
    return pixelKind(format) == PixelKind::Palette && choices.pixels.palette.empty();
}

bool luminanceIsEnough(const PixelFormat& format)
{
    return isLuminanceMono(format);
}

// A threshold given by the user wins over a computed one. With neither a given threshold nor held
// pixels, the default in PictureAnalysis stands. Palette trouble is reported in `problem`, to be
// checked before a mapping is made.
PictureAnalysis analysePicture(const ConversionChoices& choices, const PixelFormat& format, std::span<std::uint8_t> whole,
                               PictureShape shape, std::span<const Color24> own)
{
    PictureAnalysis analysis;
    if (choices.pixels.threshold)
        analysis.threshold = *choices.pixels.threshold;
    else if (isLuminanceMono(format) && !whole.empty()) {
        // One counter for each possible luminance byte; Otsu's method needs only these counts, not
        // where the pixels lie.
        std::array<std::uint64_t, 256> histogram{};
        if (luminanceIsEnough(format))
            for (const std::uint8_t value : whole)
                ++histogram[value];
        else
            for (std::size_t at = 0, rowBytes = std::size_t{shape.width} * 4; at + rowBytes <= whole.size(); at += rowBytes)
                addLuminanceRow(whole.data() + at, shape.width, choices.colour.background, histogram);
        analysis.threshold = otsuThreshold(histogram);
    }
    // The same two cases for which makeValueMapping builds a PaletteMapping; a case added there
    // needs its palette settled here.
    if (pixelKind(format) == PixelKind::Palette || inTwoPlanes(choices.pixels))
        analysis.problem = settlePalette(choices, format, whole, shape, own, analysis);
    return analysis;
}

std::unique_ptr<ValueMapping> makeValueMapping(const ConversionChoices& choices, const PixelFormat& format,
                                               const PictureAnalysis& analysis, std::uint32_t width)
{
    // Tested before the format's kind, because output in two planes goes through a palette
    // whatever kind the format is.
    if (inTwoPlanes(choices.pixels))
        return std::make_unique<PaletteMapping>(analysis, levelDithering(choices), choices.colour.background, width);
    switch (pixelKind(format)) {
    case PixelKind::Direct:
        return std::make_unique<ColourMapping>(choices.colour, format, width);
    case PixelKind::Levels: {
        LevelChoices levels;
        // A levels format without grey takes its level from alpha, so the bits and the source must
        // be picked by the same test.
        levels.bits = format.grey.present() ? format.grey.bits : format.alpha.bits;
        levels.source = format.grey.present() ? LevelSource::Luminance : LevelSource::Alpha;
        levels.dithering = levelDithering(choices);
        levels.background = choices.colour.background;
        levels.threshold = analysis.threshold;
        levels.invert = choices.pixels.invert;
        return std::make_unique<LevelMapping>(levels, width);
    }
    case PixelKind::Palette:
        break;
    }
    return std::make_unique<PaletteMapping>(analysis, levelDithering(choices), choices.colour.background, width);
}
