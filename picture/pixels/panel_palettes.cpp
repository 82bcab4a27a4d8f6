#include "picture/pixels/panel_palettes.h"

#include "colour/rgb565.h"

#include <array>

namespace {

constexpr Color24 grey(int level, int bits)
{
    const int value = widenChannel(static_cast<unsigned>(level), bits);
    return makeColor24(value, value, value);
}

template <int Bits>
constexpr std::array<PanelColour, 1 << Bits> greyLevels()
{
    std::array<PanelColour, 1 << Bits> colours{};
    for (int level = 0; level < (1 << Bits); ++level)
        colours[level] = {grey(level, Bits), static_cast<std::uint32_t>(level)};
    return colours;
}

// Code 0 black, the highest white, as Waveshare's and GxEPD2's grey modes count levels.
constexpr auto Mono = greyLevels<1>();
constexpr auto Grey4 = greyLevels<2>();
constexpr auto Grey16 = greyLevels<4>();

// Two planes, bit 0 black, bit 1 colour, 0 meaning ink (planeBit() in the header).
constexpr PanelColour BlackWhiteRed[] = {
    {makeColor24(0, 0, 0), 0b10},
    {makeColor24(255, 255, 255), 0b11},
    {makeColor24(255, 0, 0), 0b01},
};
constexpr PanelColour BlackWhiteYellow[] = {
    {makeColor24(0, 0, 0), 0b10},
    {makeColor24(255, 255, 255), 0b11},
    {makeColor24(255, 255, 0), 0b01},
};

// Codes as GxEPD2_7C.h's color7() gives them (0 black, 1 white, 2 green, 3 blue, 4 red,
// 5 yellow, 6 orange); colours as Waveshare's epd5in65f.py palette quantises towards.
constexpr PanelColour Acep7[] = {
    {makeColor24(0, 0, 0), 0},     {makeColor24(255, 255, 255), 1}, {makeColor24(0, 255, 0), 2},
    {makeColor24(0, 0, 255), 3},   {makeColor24(255, 0, 0), 4},     {makeColor24(255, 255, 0), 5},
    {makeColor24(255, 128, 0), 6},
};

// Codes as Waveshare's epd7in3e.h defines them (0 black, 1 white, 2 yellow, 3 red, 5 blue,
// 6 green; 4 unused), colours as its epd7in3e.py palette quantises towards.
constexpr PanelColour Spectra6[] = {
    {makeColor24(0, 0, 0), 0},   {makeColor24(255, 255, 255), 1}, {makeColor24(255, 255, 0), 2},
    {makeColor24(255, 0, 0), 3}, {makeColor24(0, 0, 255), 5},     {makeColor24(0, 255, 0), 6},
};

constexpr PanelPalette Palettes[] = {
    {"mono", Mono, 1, false},
    {"grey4", Grey4, 2, false},
    {"grey16", Grey16, 4, false},
    {"bwr", BlackWhiteRed, 1, true},
    {"bwy", BlackWhiteYellow, 1, true},
    {"acep7", Acep7, 4, false},
    {"spectra6", Spectra6, 4, false},
};

}  // namespace

std::span<const PanelPalette> panelPalettes()
{
    return Palettes;
}

const PanelPalette* findPanelPalette(std::string_view name)
{
    for (const PanelPalette& palette : Palettes)
        if (palette.name == name)
            return &palette;
    return nullptr;
}
