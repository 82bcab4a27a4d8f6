/*
 * Chooses a picture's decoder from its first twelve bytes, puts those bytes back in front of the
 * stream and returns the decoder's own answer unchanged.
 */
#include "picture/decode/picture_decoder.h"

#include "picture/decode/prefixed_stream.h"

#include <cerrno>
#include <cstring>

std::string decodePicture(std::FILE* file, std::uint64_t maxPixels, RowSink& sink, bool allFrames)
{
    unsigned char start[12] = {};
    const std::size_t count = std::fread(start, 1, sizeof start, file);
    if (std::ferror(file))
        return std::string("cannot be read: ") + std::strerror(errno);
    // A shorter read is no error: each test below checks `count` before comparing, so a 5-byte
    // file can match only JPEG's three bytes.
    if (count == 0)
        return "is empty";
    // The decoders read the file from its first byte, and a pipe cannot be rewound.
    const OwnedStream whole = streamAfter({start, count}, file);
    if (!whole)
        return "cannot be read: out of memory";
    // The decoder reads through the wrapper, which `whole` closes on every return below.
    file = whole.get();
    static constexpr unsigned char PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count >= sizeof PngSignature && std::memcmp(start, PngSignature, sizeof PngSignature) == 0)
        return decodePng(file, maxPixels, sink);
    if (count >= 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF)
        return decodeJpeg(file, maxPixels, sink);
    if (count >= 6 && (std::memcmp(start, "GIF87a", 6) == 0 || std::memcmp(start, "GIF89a", 6) == 0))
        return decodeGif(file, maxPixels, sink, allFrames);
    // Bytes 4 to 7 hold the RIFF size, which varies, so they are not compared.
    if (count >= 12 && std::memcmp(start, "RIFF", 4) == 0 && std::memcmp(start + 8, "WEBP", 4) == 0)
        return decodeWebp(file, maxPixels, sink, allFrames);
    return "is not a picture this program reads (PNG, JPEG, GIF or WebP)";
}
