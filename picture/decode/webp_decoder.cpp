// WebP through libwebp: the file read into memory (the library decodes from a buffer) as far
// as its RIFF header says it goes, its size checked from the header before the picture is
// decoded into RGBA; an animated file gives its first frame, or all of them, through
// libwebpdemux.
#include "picture/decode/picture_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct AnimationCloser {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

void emitRows(const std::uint8_t* rgba, PictureShape shape, RowSink& sink)
{
    for (std::uint32_t y = 0; y < shape.height; ++y)
        sink.row(rgba + std::size_t{y} * shape.width * 4);
}

// "RIFF", the size of what follows it (little-endian), "WEBP": the file ends after that size.
constexpr std::size_t RiffHeaderBytes = 12;

// Reads the file up to the end its RIFF header gives, never past it, and refuses one whose
// size would pass the budget before reading it; "" or why not.
std::string readRiff(std::FILE* file, std::uint64_t maxPixels, std::vector<std::uint8_t>& bytes)
{
    bytes.resize(RiffHeaderBytes);
    if (std::fread(bytes.data(), 1, RiffHeaderBytes, file) != RiffHeaderBytes)
        return std::ferror(file) ? std::string("cannot be read: ") + std::strerror(errno) : "is truncated";
    const std::uint64_t declared = std::uint64_t{bytes[4]} | std::uint64_t{bytes[5]} << 8 | std::uint64_t{bytes[6]} << 16 |
                                   std::uint64_t{bytes[7]} << 24;
    const std::uint64_t total = std::max<std::uint64_t>(declared + 8, RiffHeaderBytes);
    if (std::string problem = memoryProblem(total, "to hold the file as its RIFF header gives it", maxPixels); !problem.empty())
        return problem;
    // Grown as the bytes come, so a header that claims more than the file holds costs nothing.
    std::uint8_t chunk[64 * 1024];
    while (bytes.size() < total) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, total - bytes.size()));
        const std::size_t count = std::fread(chunk, 1, wanted, file);
        bytes.insert(bytes.end(), chunk, chunk + count);
        if (count < wanted)
            break;
    }
    if (std::ferror(file))
        return std::string("cannot be read: ") + std::strerror(errno);
    return "";
}

// What libwebp holds beside the file: an animation's canvas, the one before it and a frame
// being decoded; a lossless picture and its own ARGB copy; a lossy one and its alpha plane.
Holding decodingHolding(const WebPBitstreamFeatures& features, PictureShape shape, std::uint64_t fileBytes)
{
    if (features.has_animation)
        return {3, fileBytes};
    if (features.format == 2)
        return {2, fileBytes};
    return {1, fileBytes + std::uint64_t{shape.width} * shape.height};
}

}  // namespace

std::string decodeWebp(std::FILE* file, std::uint64_t maxPixels, RowSink& sink, bool allFrames)
{
    std::vector<std::uint8_t> bytes;
    if (std::string problem = readRiff(file, maxPixels, bytes); !problem.empty())
        return problem;

    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        return "is a corrupt or truncated WebP";
    const PictureShape shape{static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)};
    if (std::string problem = holdingProblem(shape, decodingHolding(features, shape, bytes.size()), maxPixels); !problem.empty())
        return problem;

    if (features.has_animation) {
        const WebPData data{bytes.data(), bytes.size()};
        WebPAnimDecoderOptions options{};
        WebPAnimDecoderOptionsInit(&options);
        options.color_mode = MODE_RGBA;
        const std::unique_ptr<WebPAnimDecoder, AnimationCloser> decoder(WebPAnimDecoderNew(&data, &options));
        if (!decoder)
            return "is a corrupt or truncated WebP";
        WebPAnimInfo animation{};
        WebPAnimDecoderGetInfo(decoder.get(), &animation);
        if (allFrames)
            if (std::string problem = framesProblem(shape, animation.frame_count, maxPixels); !problem.empty())
                return problem;
        // Each frame comes whole, with the time it ends at.
        int shownUntil = 0;
        sink.begin(shape);
        do {
            std::uint8_t* frame = nullptr;
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp))
                return "is a corrupt or truncated WebP";
            if (allFrames)
                sink.frame(static_cast<std::uint32_t>(std::max(timestamp - shownUntil, 0)));
            shownUntil = timestamp;
            emitRows(frame, shape, sink);
        } while (allFrames && WebPAnimDecoderHasMoreFrames(decoder.get()));
        sink.end();
        return "";
    }
    std::vector<std::uint8_t> rgba(std::size_t{shape.width} * shape.height * 4);
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.data(), rgba.size(), static_cast<int>(shape.width) * 4) == nullptr)
        return "is a corrupt or truncated WebP";
    sink.begin(shape);
    emitRows(rgba.data(), shape, sink);
    sink.end();
    return "";
}
