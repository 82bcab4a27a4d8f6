// WebP through libwebp: the file read into memory (the library decodes from a buffer), its
// size checked from the header before the picture is decoded into RGBA; an animated file
// gives its first frame, or all of them, through libwebpdemux.
#include "picture/picture_decoder.h"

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

}  // namespace

std::string decodeWebp(std::FILE* file, std::uint64_t maxPixels, RowSink& sink, bool allFrames)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    // A count of 0 ends the loop at the end of the file and on a read error alike; ferror below
    // tells them apart.
    while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, file))
        bytes.insert(bytes.end(), chunk, chunk + count);
    if (std::ferror(file))
        return std::string("cannot be read: ") + std::strerror(errno);

    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        return "is a corrupt or truncated WebP";
    const PictureShape shape{static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)};
    // Comes before any pixel memory is reserved, so a small file that claims a huge picture is
    // refused cheaply.
    if (std::string problem = shapeProblem(shape, maxPixels); !problem.empty())
        return problem;

    if (features.has_animation) {
        // Points into `bytes` without copying. `bytes` is declared before the decoder and so
        // outlives it.
        const WebPData data{bytes.data(), bytes.size()};
        WebPAnimDecoderOptions options{};
        WebPAnimDecoderOptionsInit(&options);
        options.color_mode = MODE_RGBA;
        const std::unique_ptr<WebPAnimDecoder, AnimationCloser> decoder(WebPAnimDecoderNew(&data, &options));
        if (!decoder)
            return "is a corrupt or truncated WebP";
        // Each frame comes whole, with the time it ends at.
        int shownUntil = 0;
        // From here on a corrupt frame returns without sink.end(), after earlier frames may
        // already have reached the sink.
        sink.begin(shape);
        do {
            // The decoder owns this buffer and reuses it for the next frame, so the rows are
            // emitted before the loop goes round.
            std::uint8_t* frame = nullptr;
            int timestamp = 0;
            if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp))
                return "is a corrupt or truncated WebP";
            // The duration is the difference of two end times: ends at 100 and 250 ms give 100 and
            // 150. The max keeps a time that runs backwards from turning into a huge unsigned
            // number.
            if (allFrames)
                sink.frame(static_cast<std::uint32_t>(std::max(timestamp - shownUntil, 0)));
            shownUntil = timestamp;
            emitRows(frame, shape, sink);
        } while (allFrames && WebPAnimDecoderHasMoreFrames(decoder.get()));
        sink.end();
        return "";
    }
    // A still picture is decoded whole before sink.begin(), so a corrupt one gives the sink
    // nothing.
    std::vector<std::uint8_t> rgba(std::size_t{shape.width} * shape.height * 4);
    if (WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.data(), rgba.size(), static_cast<int>(shape.width) * 4) == nullptr)
        return "is a corrupt or truncated WebP";
    sink.begin(shape);
    emitRows(rgba.data(), shape, sink);
    sink.end();
    return "";
}
