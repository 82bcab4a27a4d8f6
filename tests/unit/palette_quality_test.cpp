// Diffusion's quality against Pillow's own (Image.quantize with a given palette and
// Floyd-Steinberg): what the eye sees, each 4x4 block's mean colour, as near the picture's as
// Pillow gets it. Scan orders differ, so the bytes are not compared.
#include "picture/pixels/palette_dither.h"
#include "picture/pixels/panel_palettes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Width = 96;
constexpr std::uint32_t Height = 64;

// Hue across, brightness down: every colour between the palette's.
std::vector<std::uint8_t> gradientRgb()
{
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t y = 0; y < Height; ++y)
        for (std::uint32_t x = 0; x < Width; ++x) {
            const double hue = 6.0 * x / Width;
            const double shade = 0.15 + 0.85 * y / (Height - 1);
            const auto channel = [&](double offset) {
                const double d = std::fabs(std::fmod(hue + offset, 6.0) - 3.0);
                return static_cast<std::uint8_t>(std::lround(255 * shade * std::clamp(d - 1.0, 0.0, 1.0)));
            };
            rgb.insert(rgb.end(), {channel(0), channel(2), channel(4)});
        }
    return rgb;
}

std::string hexOf(const std::vector<Color24>& palette)
{
    std::string hex;
    char byte[3];
    for (Color24 colour : palette)
        for (int channel : {redOf(colour), greenOf(colour), blueOf(colour)}) {
            std::snprintf(byte, sizeof byte, "%02x", channel);
            hex += byte;
        }
    return hex;
}

// Pillow's indices, or an empty vector when python3 with PIL could not give them.
std::vector<std::uint8_t> pillowIndices(const std::vector<std::uint8_t>& rgb, const std::vector<Color24>& palette)
{
    const std::filesystem::path input = std::filesystem::path(::testing::TempDir()) / "palette_quality.rgb";
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    // The palette padded with its first colour, so no index past it can be nearer.
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "w, h, path, hexes = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], bytes.fromhex(sys.argv[4])\n"
        "image = Image.frombytes('RGB', (w, h), open(path, 'rb').read())\n"
        "palette = Image.new('P', (1, 1))\n"
        "palette.putpalette(list(hexes) + list(hexes[:3]) * (256 - len(hexes) // 3))\n"
        "sys.stdout.buffer.write(image.quantize(palette=palette, dither=Image.Dither.FLOYDSTEINBERG).tobytes())\n";
    const std::filesystem::path scriptPath = std::filesystem::path(::testing::TempDir()) / "palette_quality.py";
    std::ofstream(scriptPath) << script;
    // Debian's own interpreter: python3-pil is installed for it, not for another python3 on PATH.
    const std::string command = "/usr/bin/python3 " + scriptPath.string() + " " + std::to_string(Width) + " " +
                                std::to_string(Height) + " " + input.string() + " " + hexOf(palette);
    std::vector<std::uint8_t> indices;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        int c;
        while ((c = std::fgetc(pipe)) != EOF)
            indices.push_back(static_cast<std::uint8_t>(c));
        if (pclose(pipe) != 0)
            indices.clear();
    }
    return indices;
}

// The mean, over 4x4 blocks and channels, of how far the block's mean colour is from the picture's.
template <typename IndexAt>
double blockError(const std::vector<std::uint8_t>& rgb, const std::vector<Color24>& palette, IndexAt indexAt)
{
    double total = 0;
    int blocks = 0;
    for (std::uint32_t by = 0; by < Height; by += 4)
        for (std::uint32_t bx = 0; bx < Width; bx += 4) {
            for (int channel = 0; channel < 3; ++channel) {
                double wanted = 0;
                double shown = 0;
                for (std::uint32_t y = by; y < by + 4; ++y)
                    for (std::uint32_t x = bx; x < bx + 4; ++x) {
                        const std::size_t i = std::size_t{y} * Width + x;
                        wanted += rgb[i * 3 + channel];
                        shown += (palette[indexAt(i)] >> (8 * channel)) & 0xFF;
                    }
                total += std::fabs(wanted - shown) / 16;
            }
            ++blocks;
        }
    return total / (blocks * 3);
}

TEST(PaletteQuality, FloydSteinbergAsGoodAsPillows)
{
    const std::vector<std::uint8_t> rgb = gradientRgb();
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    for (const char* name : {"acep7", "spectra6", "bwr"}) {
        SCOPED_TRACE(name);
        std::vector<Color24> palette;
        for (const PanelColour& colour : findPanelPalette(name)->colours)
            palette.push_back(colour.shown);
        const std::vector<std::uint8_t> pillow = pillowIndices(rgb, palette);
        ASSERT_EQ(pillow.size(), std::size_t{Width} * Height) << "/usr/bin/python3 with python3-pil gave no picture";

        PaletteMapper mapper(palette, PaletteDithering::FloydSteinberg, 0, Width);
        std::vector<std::uint32_t> ours(std::size_t{Width} * Height);
        for (std::uint32_t y = 0; y < Height; ++y)
            mapper.mapRow(rgba.data() + std::size_t{y} * Width * 4, ours.data() + std::size_t{y} * Width);

        const double pillowError = blockError(rgb, palette, [&](std::size_t i) { return std::min<std::size_t>(pillow[i], palette.size() - 1); });
        const double ourError = blockError(rgb, palette, [&](std::size_t i) { return ours[i]; });
        RecordProperty(std::string(name) + "_pillow", std::to_string(pillowError));
        RecordProperty(std::string(name) + "_ours", std::to_string(ourError));
        EXPECT_LE(ourError, pillowError * 1.1 + 0.5) << "ours " << ourError << ", Pillow's " << pillowError;
    }
}

}  // namespace
