// Rows gathered into strides: a row format hands each row on at once, a page format every
// 8 rows, its last page padded, with the alpha of just the rows it holds.
#include "picture/pixels/stride_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Stride {
    std::string bytes;
    std::vector<std::uint8_t> alpha;
};

// Feeds `rows` of `width` values, each row's alpha its index; the strides in the order they came.
std::vector<Stride> strides(const char* formatName, std::uint32_t width, const std::vector<std::vector<std::uint32_t>>& rows)
{
    StridePacker packer(*findPixelFormat(formatName), width, true);
    std::vector<Stride> out;
    const auto take = [&] { out.push_back({std::string(packer.packed()), {packer.alpha().begin(), packer.alpha().end()}}); };
    for (std::size_t y = 0; y < rows.size(); ++y) {
        std::copy(rows[y].begin(), rows[y].end(), packer.nextValues());
        std::fill_n(packer.nextAlpha(), width, static_cast<std::uint8_t>(y));
        if (packer.rowDone())
            take();
    }
    if (packer.finish())
        take();
    return out;
}

}  // namespace

TEST(StridePackerTest, PagesOfEightRowsTheLastOnePadded)
{
    // Column 0 lit in all 10 rows, column 1 in rows 0 and 9. MONO_VLSB, bit 0 the top row:
    // page 0 is FF 01; page 1 holds rows 8 and 9 in bits 0 and 1: 03 02.
    std::vector<std::vector<std::uint32_t>> rows(10, {1, 0});
    rows[0][1] = 1;
    rows[9][1] = 1;
    const std::vector<Stride> out = strides("mono-vlsb", 2, rows);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes, std::string("\xFF\x01", 2));
    EXPECT_EQ(out[1].bytes, std::string("\x03\x02", 2));
    EXPECT_EQ(out[0].alpha, (std::vector<std::uint8_t>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
    EXPECT_EQ(out[1].alpha, (std::vector<std::uint8_t>{8, 8, 9, 9}));
}

TEST(StridePackerTest, RowsGoOnOneAtATime)
{
    const std::vector<Stride> out = strides("rgb565be", 2, {{0xF800, 0x001F}, {0x07E0, 0x1234}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes, std::string("\xF8\x00\x00\x1F", 4));
    EXPECT_EQ(out[1].bytes, std::string("\x07\xE0\x12\x34", 4));
    EXPECT_EQ(out[1].alpha, (std::vector<std::uint8_t>{1, 1}));
}
