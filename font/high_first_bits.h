// Values written as bits from the high bit of each byte down, with no break between values,
// as LVGL reads its compressed bitmaps (get_bits()) and its binary fonts' glyphs
// (lv_binfont_loader.c's read_bits()). Pure.
#pragma once

#include <cstdint>
#include <string>

class HighFirstBits {
public:
    explicit HighFirstBits(std::string& out) : out(out) {}
    // The low `bits` of `value`, its highest first; a signed value as its two's complement.
    void put(std::uint32_t value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            if (used == 0)
                out += '\0';
            if ((value >> bit & 1u) != 0)
                out.back() = static_cast<char>(static_cast<unsigned char>(out.back()) | 0x80u >> used);
            used = (used + 1) % 8;
        }
    }

private:
    std::string& out;
    int used = 0;   // bits of the last byte taken
};
