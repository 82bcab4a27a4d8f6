#include "font/lvgl_character_maps.h"

#include <cstddef>

namespace {

// range_length and the code offsets are 16-bit.
constexpr std::uint32_t MostSpan = 0xFFFF;
// A map is 20 bytes on a 32-bit board, a code in a sparse list 2: a run pays for a map of
// its own, and for the second sparse map it may split the list into, past 20 codes.
constexpr std::size_t OwnMapRun = 21;

// Consecutive codes from `first`, counted up to `most`.
std::size_t runLength(const std::vector<char32_t>& codes, std::size_t first, std::size_t most)
{
    std::size_t length = 1;
    while (length < most && first + length < codes.size() && codes[first + length] == codes[first] + length)
        ++length;
    return length;
}

}  // namespace

std::vector<LvglCharacterMap> lvglCharacterMaps(const std::vector<char32_t>& codes)
{
    std::vector<LvglCharacterMap> maps;
    std::size_t next = 0;
    while (next < codes.size()) {
        const auto glyphId = static_cast<std::uint32_t>(next + 1);
        if (const std::size_t run = runLength(codes, next, MostSpan); run >= OwnMapRun) {
            maps.push_back({codes[next], static_cast<std::uint32_t>(run), glyphId, LvglMapType::Format0Tiny, {}});
            next += run;
            continue;
        }
        LvglCharacterMap sparse{codes[next], 0, glyphId, LvglMapType::SparseTiny, {}};
        while (next < codes.size() && codes[next] - sparse.rangeStart < MostSpan && sparse.codeOffsets.size() < MostSpan &&
               (sparse.codeOffsets.empty() || runLength(codes, next, OwnMapRun) < OwnMapRun)) {
            sparse.codeOffsets.push_back(static_cast<std::uint16_t>(codes[next] - sparse.rangeStart));
            ++next;
        }
        sparse.rangeLength = sparse.codeOffsets.back() + 1u;
        maps.push_back(std::move(sparse));
    }
    return maps;
}
