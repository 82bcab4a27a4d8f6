// How long the row encoder takes to pack a 3840x2160 picture, row by row as the program
// will hand rows over, in each of a few formats: the median of 9 rounds, in milliseconds.
// Not a test: it prints figures (bench/row-encoder-results.md has the last ones).
#include "picture/pixels/row_encoder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main()
{
    constexpr std::uint32_t Width = 3840;
    constexpr std::uint32_t Height = 2160;
    std::vector<std::uint32_t> row(Width * 8);
    for (std::uint32_t x = 0; x < row.size(); ++x)
        row[x] = x * 2654435761u;
    std::string out;
    out.reserve(std::size_t{Width} * 4 * 8);
    for (const char* name : {"rgb565be", "rgb565le", "rgb666", "argb8888le", "grey4", "mono-hlsb", "mono-vlsb"}) {
        const PixelFormat& format = *findPixelFormat(name);
        const std::uint32_t band = format.inPages() ? 8 : 1;
        std::vector<double> rounds;
        std::size_t bytes = 0;
        for (int round = 0; round < 9; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (std::uint32_t y = 0; y < Height; y += band) {
                out.clear();
                encodeRows(format, std::span(row).first(std::size_t{Width} * band), Width, out);
                bytes += out.size();
            }
            rounds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(rounds.begin(), rounds.begin() + 4, rounds.end());
        std::printf("%-11s %6.2f ms  (%zu bytes a round)\n", name, rounds[4], bytes / 9);
    }
}
