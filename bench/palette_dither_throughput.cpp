// How long the mappers take over a 3840x2160 picture, row by row as the program hands rows
// over: into 1 bit and into a 16-colour palette, each dithering: the median of 7 rounds, in
// milliseconds, on one core. Not a test: it prints figures (bench/palette-dither-results.md).
#include "picture/pixels/palette_dither.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Width = 3840;
constexpr std::uint32_t Height = 2160;

// A photo's stand-in: smooth gradients with a little noise, so no pixel is a palette colour.
std::vector<std::uint8_t> testPicture()
{
    // Packed RGBA without padding, so a row starts every 3840 * 4 = 15360 bytes.
    std::vector<std::uint8_t> rgba(std::size_t{Width} * Height * 4);
    std::uint32_t noise = 1;
    for (std::uint32_t y = 0; y < Height; ++y)
        for (std::uint32_t x = 0; x < Width; ++x) {
            // Unsigned overflow wraps, and the seed is fixed, so each run maps the same picture.
            noise = noise * 1664525u + 1013904223u;
            std::uint8_t* pixel = &rgba[(std::size_t{y} * Width + x) * 4];
            // The shift leaves the top three noise bits, 0 to 7, and XOR binds looser than the
            // division: only the gradient's low three bits change. Green and blue take the next
            // bits down.
            pixel[0] = static_cast<std::uint8_t>(x * 255 / Width ^ (noise >> 29));
            pixel[1] = static_cast<std::uint8_t>(y * 255 / Height ^ (noise >> 26 & 7));
            pixel[2] = static_cast<std::uint8_t>((x + y) * 127 / Height ^ (noise >> 23 & 7));
            pixel[3] = 255;
        }
    return rgba;
}

double medianMilliseconds(const std::function<void()>& round)
{
    std::vector<double> rounds;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        round();
        rounds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // With seven rounds the median is the fourth smallest, index 3; a partial sort is enough to
    // put it there.
    std::nth_element(rounds.begin(), rounds.begin() + 3, rounds.end());
    return rounds[3];
}

// Takes a factory, not a mapper, so that each round starts with a fresh one and nothing kept from
// the last row of one round reaches the next. Building the mapper is therefore part of the time.
template <typename MakeMapper>
void measure(const char* what, const std::vector<std::uint8_t>& picture, MakeMapper makeMapper)
{
    std::vector<std::uint32_t> row(Width);
    std::uint64_t checksum = 0;
    const double ms = medianMilliseconds([&] {
        auto mapper = makeMapper();
        for (std::uint32_t y = 0; y < Height; ++y) {
            mapper.mapRow(picture.data() + std::size_t{y} * Width * 4, row.data());
            // Reads one result per row, along the diagonal, and the sum is printed, so the mapping
            // cannot be optimised away as unused. It runs on over all seven rounds.
            checksum += row[y % Width];
        }
    });
    std::printf("%-28s %7.1f ms  (checksum %llu)\n", what, ms, static_cast<unsigned long long>(checksum));
}

}  // namespace

int main()
{
    const std::vector<std::uint8_t> picture = testPicture();
    std::vector<Color24> sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back(makeColor24(i & 1 ? 255 : 40, i & 2 ? 220 : 20, i & 4 ? 230 : 30) ^ static_cast<Color24>(i & 8 ? 0x404040 : 0));
    const std::pair<const char*, PaletteDithering> ditherings[] = {{"none", PaletteDithering::None},
                                                                   {"ordered", PaletteDithering::Ordered},
                                                                   {"floyd-steinberg", PaletteDithering::FloydSteinberg},
                                                                   {"atkinson", PaletteDithering::Atkinson}};
    for (const auto& [name, dithering] : ditherings) {
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid throughout the call.
        measure((std::string("1 bit, ") + name).c_str(), picture,
                [&] { return LevelMapper({.bits = 1, .dithering = dithering}, Width); });
        measure((std::string("16 colours, ") + name).c_str(), picture,
                [&] { return PaletteMapper(sixteen, dithering, 0, Width); });
    }
}
