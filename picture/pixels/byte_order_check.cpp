#include "picture/pixels/byte_order_check.h"

#include "colour/rgb565.h"

#include <cstddef>
#include <cstdlib>

namespace {

// Three times smoother the other way round. Measured at 320x240: read the wrong way, a photo
// and a fractal come out 9-10 times rougher, a toolbar-like picture 3.8 times (a drawing on
// white only 2); read the right way, none of them is more than half as rough swapped.
constexpr std::uint64_t ClearGain = 3;
// Below one level of difference a pair on average, read as it is, a picture is all but flat:
// a few edges would decide.
constexpr std::uint64_t FlatDifference = 1;

int difference(unsigned left, unsigned right)
{
    const Color24 a = widenRgb565(left);
    const Color24 b = widenRgb565(right);
    return std::abs(redOf(a) - redOf(b)) + std::abs(greenOf(a) - greenOf(b)) + std::abs(blueOf(a) - blueOf(b));
}

}  // namespace

void ByteOrderCheck::row(const std::uint8_t* bytes, std::uint32_t width)
{
    unsigned previousHighFirst = 0, previousLowFirst = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
        const unsigned first = bytes[std::size_t{x} * 2], second = bytes[std::size_t{x} * 2 + 1];
        const unsigned highFirst = first << 8 | second;
        const unsigned lowFirstWord = second << 8 | first;
        if (x > 0) {
            const int high = difference(previousHighFirst, highFirst);
            const int low = difference(previousLowFirst, lowFirstWord);
            asRead += static_cast<std::uint64_t>(lowFirst ? low : high);
            swapped += static_cast<std::uint64_t>(lowFirst ? high : low);
            ++pairs;
        }
        previousHighFirst = highFirst;
        previousLowFirst = lowFirstWord;
    }
}

bool ByteOrderCheck::otherOrderFarSmoother() const
{
    return asRead > 0 && asRead >= FlatDifference * pairs && asRead >= ClearGain * swapped;
}
