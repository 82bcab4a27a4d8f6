// A dump drawn in every layout its size allows: which formats a size allows, worked by hand,
// and a known picture encoded in each 1-bit layout found again, pixel for pixel, in the tile
// labelled with that layout's name.
#include "picture/output/contact_sheet.h"

#include "picture/pixels/row_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> namesOf(const std::vector<const PixelFormat*>& formats)
{
    std::vector<std::string> names;
    for (const PixelFormat* format : formats)
        names.emplace_back(format->name);
    return names;
}

// An asymmetric 24x16 picture: lit where (x * 3 + y * y) % 7 < 3, and the whole first column.
std::vector<std::uint32_t> knownPicture()
{
    std::vector<std::uint32_t> values(24 * 16);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 24; ++x)
            values[y * 24 + x] = x == 0 || (x * 3 + y * y) % 7 < 3 ? 1 : 0;
    return values;
}

}  // namespace

TEST(ContactSheetTest, FormatsOfSize)
{
    // An SSD1306's 128x64 page memory is 1024 bytes; 16-bit words of it 16384.
    EXPECT_EQ(namesOf(formatsOfSize({128, 64}, 1024)),
              (std::vector<std::string>{"mono-vlsb", "mono-vmsb", "mono-hlsb", "mono-hmsb", "i1", "a1"}));
    EXPECT_EQ(namesOf(formatsOfSize({128, 64}, 16384)), (std::vector<std::string>{"rgb565be", "rgb565le"}));
    // 10 rows: rows of 2 bytes take 20, pages of 8 rows two pages of 10.
    EXPECT_EQ(namesOf(formatsOfSize({10, 10}, 20)), (std::vector<std::string>{"mono-vlsb", "mono-vmsb", "mono-hlsb", "mono-hmsb", "i1", "a1"}));
    EXPECT_EQ(namesOf(formatsOfSize({10, 9}, 18)), (std::vector<std::string>{"mono-hlsb", "mono-hmsb", "i1", "a1"}));
    EXPECT_TRUE(formatsOfSize({128, 64}, 1000).empty());
}

TEST(ContactSheetTest, EachOneBitLayoutIsFoundUnderItsOwnName)
{
    const std::vector<std::uint32_t> picture = knownPicture();
    for (const char* layout : {"mono-vlsb", "mono-vmsb", "mono-hlsb", "mono-hmsb"}) {
        SCOPED_TRACE(layout);
        std::string dump;
        encodeRows(*findPixelFormat(layout), picture, 24, dump);
        const ContactSheet sheet = drawContactSheet(dump, {24, 16}, formatsOfSize({24, 16}, dump.size()));
        const SheetTile* tile = nullptr;
        for (const SheetTile& candidate : sheet.tiles)
            if (candidate.format->name == layout)
                tile = &candidate;
        ASSERT_NE(tile, nullptr);
        for (std::uint32_t y = 0; y < 16; ++y)
            for (std::uint32_t x = 0; x < 24; ++x) {
                const std::uint8_t* pixel = &sheet.rgba[((tile->y + y) * std::size_t{sheet.shape.width} + tile->x + x) * 4];
                const int expected = picture[y * 24 + x] != 0 ? 255 : 0;
                ASSERT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), (std::vector<int>{expected, expected, expected, 255}))
                    << "at " << x << "," << y;
            }
        // Its label stands in the band just above it: ink (white) there, in the first glyph's place.
        bool inked = false;
        for (std::uint32_t y = tile->y - 8; y < tile->y - 1; ++y)
            for (std::uint32_t x = tile->x; x < tile->x + 5; ++x)
                inked = inked || sheet.rgba[(y * std::size_t{sheet.shape.width} + x) * 4] == 255;
        EXPECT_TRUE(inked);
    }
}
