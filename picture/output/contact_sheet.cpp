/*
 * Picks the formats whose size for a shape matches the dump exactly, then decodes the same bytes
 * once per format into one RGBA grid. drawContactSheet() fixes a single cell size, paints the
 * ground, and only then has drawTile() put each picture and its label over it. Each tile's
 * position is kept in the sheet beside its format.
 */
#include "picture/output/contact_sheet.h"

#include "picture/output/label_font.h"
#include "picture/pixels/row_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint32_t Gap = 4;
constexpr std::uint32_t LabelHeight = GlyphHeight + 2;
constexpr std::uint8_t Ground = 96;   // far from both black and white, so either shows its edge
constexpr std::uint8_t Ink = 255;

void drawTile(std::string_view dump, PictureShape shape, const SheetTile& tile, ContactSheet& sheet)
{
    std::vector<std::uint32_t> values;
    decodeRows(*tile.format, dump, shape.width, shape.height, values);
    const std::size_t sheetStride = std::size_t{sheet.shape.width} * 4;
    for (std::uint32_t y = 0; y < shape.height; ++y)
        showValues(*tile.format, std::span(values).subspan(std::size_t{y} * shape.width, shape.width), {},
                   sheet.rgba.data() + (tile.y + y) * sheetStride + std::size_t{tile.x} * 4);
    // The label starts 8 rows above the picture and is 7 high, leaving one blank row on either
    // side of it. tile.y already includes LabelHeight, so the subtraction cannot wrap.
    drawLabel(tile.format->name, tile.x, tile.y - LabelHeight + 1, Ink, sheet.rgba.data(), sheetStride);
}

}  // namespace

std::vector<const PixelFormat*> formatsOfSize(PictureShape shape, std::uint64_t bytes)
{
    std::vector<const PixelFormat*> formats;
    for (const PixelFormat& format : pixelFormats())
        if (pictureBytes(format, shape, bytes) == bytes)
            formats.push_back(&format);
    return formats;
}

ContactSheet drawContactSheet(std::string_view dump, PictureShape shape, const std::vector<const PixelFormat*>& formats)
{
    std::uint32_t tileWidth = shape.width;
    for (const PixelFormat* format : formats)
        tileWidth = std::max(tileWidth, labelWidth(format->name));
    const auto count = static_cast<std::uint32_t>(formats.size());
    // A near-square grid: 7 formats give 3 columns and 3 rows. At least one column, as the row
    // count divides by it even when there are no formats.
    const auto columns = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::ceil(std::sqrt(count))));
    const std::uint32_t rows = (count + columns - 1) / columns;
    const std::uint32_t tileHeight = LabelHeight + shape.height;

    ContactSheet sheet;
    // With no formats this leaves a bare 4 by 4 ground.
    sheet.shape = {Gap + std::min(count, columns) * (tileWidth + Gap), Gap + rows * (tileHeight + Gap)};
    sheet.rgba.resize(std::size_t{sheet.shape.width} * sheet.shape.height * 4);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        std::memset(&sheet.rgba[i], Ground, 3);
        sheet.rgba[i + 3] = 255;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const SheetTile tile{formats[i], Gap + i % columns * (tileWidth + Gap), Gap + i / columns * (tileHeight + Gap) + LabelHeight};
        drawTile(dump, shape, tile, sheet);
        sheet.tiles.push_back(tile);
    }
    return sheet;
}
