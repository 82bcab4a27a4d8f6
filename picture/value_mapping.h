// Rows of RGBA into a format's pixel values, by the format's kind: colour channels through
// RowConverter, grey or alpha levels through LevelMapper, palette indices or a panel's colour
// codes through PaletteMapper. What needs the whole picture first (Otsu's threshold, a
// palette chosen by libimagequant) is taken from the rows the caller holds.
#pragma once

#include "colour/color24.h"
#include "picture/picture_conversion.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ValueMapping {
public:
    virtual ~ValueMapping() = default;
    // One row, top to bottom in turn: `width` values, and `width` alpha bytes when asked for.
    virtual void mapRow(const std::uint8_t* rgba, std::uint32_t* values, std::uint8_t* alpha) = 0;
    virtual std::uint64_t keyCollisions() const { return 0; }
};

// Whether the format needs the whole picture before its first row: a 1-bit luminance format
// without --threshold (and not ordered, which has a threshold a pixel), or an indexed one
// whose palette is chosen from the picture.
bool needsWholePicture(const ConversionChoices& choices, const PixelFormat& format);

// Whether the held picture may be each pixel's luminance over the background alone, a byte a
// pixel: a 1-bit luminance format (which takes no alpha plane or mask beside it) reads nothing
// else of a pixel, and a grey opaque pixel of that luminance maps as the pixel did.
bool luminanceIsEnough(const PixelFormat& format);

// What the whole picture settles before its rows are mapped: the palette a run writes (its
// colours by the value written, the format's full count; empty for formats without one) and
// the 1-bit threshold.
struct PictureAnalysis {
    std::vector<Color24> palette;
    std::vector<std::uint32_t> codes;   // by palette entry: the value written (a panel's code)
    int threshold = MiddleThreshold;
    std::string problem;                // a palette file that cannot be read, or the library's refusal
};

// `whole` holds the picture's RGBA rows when needsWholePicture(), or its luminance bytes when
// luminanceIsEnough() too, else it is empty. For a
// palette chosen from it, its pixels are composited over the background in place, which
// the palette's mapping would do to them again as it reads them (a no-op on opaque pixels):
// no second copy of the picture.
// A picture's own palette (`own`, a PNG's) is kept in its order, its indices as they are,
// when no --palette is given and the index reaches all of it (and --colours, if given).
PictureAnalysis analysePicture(const ConversionChoices& choices, const PixelFormat& format, std::span<std::uint8_t> whole,
                               PictureShape shape, std::span<const Color24> own);

std::unique_ptr<ValueMapping> makeValueMapping(const ConversionChoices& choices, const PixelFormat& format,
                                               const PictureAnalysis& analysis, std::uint32_t width);
