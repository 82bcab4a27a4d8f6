#include "hostile_pictures.h"

namespace {

std::uint32_t crcOf(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

std::string bigEndian32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The low `bytes` bytes of `value`, low byte first.
std::string littleEndian(std::uint32_t value, int bytes)
{
    std::string text;
    for (int at = 0; at < bytes; ++at)
        text += static_cast<char>(value >> (8 * at));
    return text;
}

std::string riffChunk(const std::string& tag, const std::string& data)
{
    return tag + littleEndian(static_cast<std::uint32_t>(data.size()), 4) + data + (data.size() % 2 != 0 ? std::string(1, '\0') : "");
}

std::string riffFile(const std::string& chunks, std::uint32_t riffSize)
{
    const std::uint32_t size = riffSize != 0 ? riffSize : static_cast<std::uint32_t>(4 + chunks.size());
    return "RIFF" + littleEndian(size, 4) + "WEBP" + chunks;
}

}  // namespace

std::string pngClaiming(std::uint32_t width, std::uint32_t height, bool interlaced)
{
    const std::string header = "IHDR" + bigEndian32(width) + bigEndian32(height) + std::string("\x08\x06\x00\x00", 4) +
                               std::string(1, interlaced ? '\x01' : '\x00');
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + header + bigEndian32(crcOf(header)) + bigEndian32(0) +
           "IDAT" + bigEndian32(crcOf("IDAT"));
}

std::string gifClaiming(std::uint16_t width, std::uint16_t height, int frames, int disposal)
{
    // A global table of two colours (size field 0), black and white.
    std::string gif = "GIF89a" + littleEndian(width, 2) + littleEndian(height, 2) + std::string("\x80\x00\x00", 3) +
                      std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int frame = 0; frame < frames; ++frame) {
        // Graphics control: the disposal, a delay of 1/100 s, no transparency.
        gif += std::string("\x21\xF9\x04", 3) + static_cast<char>(disposal << 2) + std::string("\x01\x00\x00\x00", 4);
        // A 1x1 frame at (0, 0), then its LZW data: code size 2, the codes clear, 0, end.
        gif += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10) + std::string("\x02\x02\x44\x01\x00", 5);
    }
    return gif + ";";
}

std::string losslessWebpClaiming(std::uint32_t width, std::uint32_t height, std::uint32_t riffSize)
{
    // The VP8L signature, then width - 1 and height - 1 in 14 bits each, no alpha, version 0.
    const std::uint32_t sizeBits = (width - 1) | (height - 1) << 14;
    const std::string data = "\x2F" + littleEndian(sizeBits, 4) + std::string(8, '\0');
    return riffFile(riffChunk("VP8L", data), riffSize);
}

std::string animatedWebpClaiming(std::uint32_t width, std::uint32_t height)
{
    // Flags: animation; then the canvas's width - 1 and height - 1 in 24 bits each.
    const std::string extended = std::string("\x02\x00\x00\x00", 4) + littleEndian(width - 1, 3) + littleEndian(height - 1, 3);
    // A background colour and a loop count of 0 (for ever).
    const std::string animation(6, '\0');
    return riffFile(riffChunk("VP8X", extended) + riffChunk("ANIM", animation), 0);
}
