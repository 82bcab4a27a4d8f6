#include "font/lvgl_compression.h"

#include "font/glyph_bits.h"
#include "font/high_first_bits.h"

#include <cstdint>
#include <vector>

namespace {

// rle_next(): repeats given one bit each before the counter, and the counter's width.
constexpr int OneBitRepeats = 11;
constexpr int CounterBits = 6;
constexpr std::size_t MostCounted = (1u << CounterBits) - 2;   // a count c gives c - 1 repeats

std::size_t sameFrom(const std::vector<std::uint32_t>& levels, std::size_t at, std::uint32_t value)
{
    std::size_t count = 0;
    while (at + count < levels.size() && levels[at + count] == value)
        ++count;
    return count;
}

// The glyph's levels, each row but the first XORed with the row above.
std::vector<std::uint32_t> prefilteredLevels(const Glyph& glyph, int bits)
{
    std::vector<std::uint32_t> levels(glyph.coverage.size());
    for (std::size_t k = 0; k < levels.size(); ++k)
        levels[k] = glyphLevel(glyph.coverage[k], bits);
    const auto width = static_cast<std::size_t>(glyph.width);
    for (std::size_t k = levels.size(); k-- > width;)
        levels[k] ^= levels[k - width];
    return levels;
}

}  // namespace

void appendCompressedGlyph(const Glyph& glyph, int bits, std::string& out)
{
    const std::vector<std::uint32_t> levels = prefilteredLevels(glyph, bits);
    HighFirstBits writer(out);
    // The decoder's own states, followed step by step.
    enum class State { Single, Repeat } state = State::Single;
    std::uint32_t previous = 0;
    int repeats = 0;
    std::size_t at = 0;
    while (at < levels.size()) {
        const std::uint32_t level = levels[at];
        if (state == State::Single) {
            writer.put(level, bits);
            // A level equal to the one before, not the glyph's first, starts a run.
            if (at > 0 && level == previous) {
                state = State::Repeat;
                repeats = 0;
            }
            previous = level;
            ++at;
            continue;
        }
        if (level != previous) {
            writer.put(0, 1);
            writer.put(level, bits);
            previous = level;
            state = State::Single;
            ++at;
            continue;
        }
        writer.put(1, 1);
        ++at;
        if (++repeats < OneBitRepeats)
            continue;
        // The counter: c - 1 more repeats, then a level read as from Single.
        const std::size_t more = std::min(sameFrom(levels, at, previous), MostCounted);
        writer.put(static_cast<std::uint32_t>(more + 1), CounterBits);
        at += more;
        if (at < levels.size()) {
            writer.put(levels[at], bits);
            previous = levels[at];
            ++at;
        }
        state = State::Single;
    }
}
