#include "palette/palette.h"

namespace {

constexpr int HueRows = PaletteRows - 1;
constexpr int BaseColumn = 9;

// Base colour of each hue row as 0xRRGGBB, once around the colour circle.
// Rows 8 and 9 share their base on purpose, so the table holds 931 different colours.
constexpr std::array<std::uint32_t, HueRows> HueBases = {
    0xFF0000, 0xFF1F00, 0xFF4000, 0xFF5F00, 0xFF8000, 0xFF9F00, 0xFFC000, 0xFFE000, 0xFFFF00,
    0xFFFF00,
    0xE0FF00, 0xC0FF00, 0x9FFF00, 0x80FF00, 0x5FFF00, 0x40FF00, 0x1FFF00, 0x00FF00,
    0x00FF1F, 0x00FF40, 0x00FF5F, 0x00FF80, 0x00FF9F, 0x00FFC0, 0x00FFE0, 0x00FFFF,
    0x00E0FF, 0x00C0FF, 0x009FFF, 0x0080FF, 0x005FFF, 0x0040FF, 0x001FFF, 0x0000FF,
    0x1F00FF, 0x4000FF, 0x5F00FF, 0x8000FF, 0x9F00FF, 0xC000FF, 0xE000FF, 0xFF00FF,
    0xFF00E0, 0xFF00C0, 0xFF009F, 0xFF0080, 0xFF005F, 0xFF0040, 0xFF001F,
};

// The last row is a hand-tuned grey ramp, not derived from a base.
constexpr std::array<std::uint8_t, PaletteColumns> GreyRow = {
    0, 25, 38, 50, 63, 75, 88, 100, 113, 125, 138, 151, 164, 177, 190, 205, 220, 240, 255,
};

// Columns left of the base darken towards black in tenths, columns right of it lighten
// towards white; halves round up (127.5 -> 128), hence the + 5 before dividing by 10.
constexpr std::uint8_t shadeChannel(int base, int column)
{
    if (column < BaseColumn)
        return static_cast<std::uint8_t>((base * (column + 1) + 5) / 10);
    return static_cast<std::uint8_t>(base + ((255 - base) * (column - BaseColumn) + 5) / 10);
}

constexpr auto buildPaletteTable()
{
    std::array<std::uint8_t, 3 * PaletteRows * PaletteColumns> table{};
    std::size_t next = 0;
    for (const std::uint32_t base : HueBases)
        for (int column = 0; column < PaletteColumns; ++column)
            for (const int shift : {16, 8, 0})
                table[next++] = shadeChannel(base >> shift & 0xFF, column);
    for (const std::uint8_t grey : GreyRow)
        for (int channel = 0; channel < 3; ++channel)
            table[next++] = grey;
    return table;
}

}  // namespace

constexpr std::array<std::uint8_t, 3 * PaletteRows * PaletteColumns> PaletteTable = buildPaletteTable();

Color24 paletteColor(int row, int column)
{
    const std::size_t entry = 3 * (PaletteColumns * row + column);
    return makeColor24(PaletteTable[entry], PaletteTable[entry + 1], PaletteTable[entry + 2]);
}
