// Whether a dump of RGB565 words was more likely written the other byte order round: a
// picture read the wrong way shows stripes of noise, its neighbouring pixels far apart.
// Pure: it reads the words' bytes as given and writes nothing.
#pragma once

#include <cstdint>

class ByteOrderCheck {
public:
    explicit ByteOrderCheck(bool lowFirst) : lowFirst(lowFirst) {}

    // One row of `width` words, two bytes each, as they stand in the dump.
    void row(const std::uint8_t* bytes, std::uint32_t width);

    // Whether neighbouring pixels come out far closer with each word's bytes swapped, in a
    // picture that is not flat either way round.
    bool otherOrderFarSmoother() const;

private:
    bool lowFirst;
    std::uint64_t asRead = 0;     // sum of neighbours' differences, widened channels
    std::uint64_t swapped = 0;
    std::uint64_t pairs = 0;
};
