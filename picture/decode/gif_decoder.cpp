// GIF through giflib: the first frame, or every frame, drawn on a clear canvas of the file's
// screen size, its transparent colour leaving the canvas as it was, interlaced rows put back
// in order, each frame disposed of as it asks. The canvas is held whole, as a frame may cover
// only part of it.
#include "picture/decode/picture_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What giflib and the sink keep for each frame: its description, colour table and time.
constexpr std::uint64_t FrameRecordBytes = sizeof(SavedImage) + sizeof(ColorMapObject) + 256 * sizeof(GifColorType) + 64;

int readFromFile(GifFileType* gif, GifByteType* bytes, int count)
{
    return static_cast<int>(std::fread(bytes, 1, static_cast<std::size_t>(count), static_cast<std::FILE*>(gif->UserData)));
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

std::string gifProblem(int error)
{
    if (error == D_GIF_ERR_READ_FAILED || error == D_GIF_ERR_EOF_TOO_SOON)
        return "is truncated";
    const char* text = GifErrorString(error);
    return std::string("is a corrupt GIF (") + (text != nullptr ? text : "unknown error") + ")";
}

// The rows of an interlaced frame in the order they are stored: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
std::vector<int> storedRowOrder(int height, bool interlaced)
{
    std::vector<int> order;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            order.push_back(y);
    return order;
}

struct GifFrameTiming {
    int transparentIndex = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
    std::uint32_t milliseconds = 0;
};

// Reads records up to the next frame's descriptor, taking its graphics control block: the
// frame's timing, or nothing when the file ends first.
std::string readUpToFrame(GifFileType* gif, GifFrameTiming& timing, bool& hasFrame)
{
    timing = {};
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return gifProblem(gif->Error);
        if (record != EXTENSION_RECORD_TYPE)
            continue;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return gifProblem(gif->Error);
        GraphicsControlBlock control{};
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            timing = {control.TransparentColor, control.DisposalMode, static_cast<std::uint32_t>(control.DelayTime) * 10};
        while (block != nullptr)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return gifProblem(gif->Error);
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    hasFrame = record == IMAGE_DESC_RECORD_TYPE;
    if (hasFrame && DGifGetImageDesc(gif) == GIF_ERROR)
        return gifProblem(gif->Error);
    return "";
}

// Draws the frame just described onto the canvas, its transparent pixels leaving what is there.
std::string drawFrame(GifFileType* gif, const GifFrameTiming& timing, PictureShape shape, std::vector<std::uint8_t>& canvas)
{
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr)
        return "is a corrupt GIF (no colour table)";
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0)
        return "is a corrupt GIF (a frame of no size)";
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    for (int y : storedRowOrder(frame.Height, frame.Interlace)) {
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR)
            return gifProblem(gif->Error);
        const std::uint32_t canvasY = static_cast<std::uint32_t>(frame.Top + y);
        for (int x = 0; x < frame.Width; ++x) {
            const std::uint32_t canvasX = static_cast<std::uint32_t>(frame.Left + x);
            if (canvasX >= shape.width || canvasY >= shape.height || line[x] == timing.transparentIndex ||
                line[x] >= colours->ColorCount)
                continue;
            const GifColorType& colour = colours->Colors[line[x]];
            std::uint8_t* pixel = canvas.data() + (std::size_t{canvasY} * shape.width + canvasX) * 4;
            pixel[0] = colour.Red, pixel[1] = colour.Green, pixel[2] = colour.Blue, pixel[3] = 255;
        }
    }
    return "";
}

// After a frame is shown: its area cleared, or the canvas as it was before it, or left.
void dispose(const GifImageDesc& frame, int disposal, PictureShape shape, std::vector<std::uint8_t>& canvas,
             const std::vector<std::uint8_t>& before)
{
    if (disposal == DISPOSE_PREVIOUS) {
        canvas = before;
    } else if (disposal == DISPOSE_BACKGROUND) {
        for (std::uint32_t y = static_cast<std::uint32_t>(frame.Top); y < shape.height && y < static_cast<std::uint32_t>(frame.Top + frame.Height); ++y) {
            const std::uint32_t left = std::min(static_cast<std::uint32_t>(frame.Left), shape.width);
            const std::uint32_t right = std::min(static_cast<std::uint32_t>(frame.Left + frame.Width), shape.width);
            std::fill(canvas.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * shape.width + left) * 4),
                      canvas.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * shape.width + right) * 4), 0);
        }
    }
}

}  // namespace

std::string decodeGif(std::FILE* file, std::uint64_t maxPixels, RowSink& sink, bool allFrames)
{
    int error = 0;
    const std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(file, readFromFile, &error));
    if (!gif)
        return gifProblem(error);
    const PictureShape shape{static_cast<std::uint32_t>(std::max(gif->SWidth, 0)), static_cast<std::uint32_t>(std::max(gif->SHeight, 0))};
    if (std::string problem = holdingProblem(shape, {1, 0}, maxPixels); !problem.empty())
        return problem;

    std::vector<std::uint8_t> canvas(std::size_t{shape.width} * shape.height * 4, 0);
    std::vector<std::uint8_t> before;
    GifFrameTiming timing;
    bool hasFrame = false;
    if (std::string problem = readUpToFrame(gif.get(), timing, hasFrame); !problem.empty())
        return problem;
    if (!hasFrame)
        return "is a GIF without a frame";
    sink.begin(shape);
    std::uint64_t frames = 0;
    while (hasFrame) {
        if (allFrames) {
            ++frames;
            if (std::string problem = framesProblem(shape, frames, maxPixels); !problem.empty())
                return problem;
            // giflib keeps a record of every frame it has read, with the frame's colour table.
            const bool keepsBefore = timing.disposal == DISPOSE_PREVIOUS || !before.empty();
            const Holding holding{keepsBefore ? 2u : 1u, frames * FrameRecordBytes};
            if (std::string problem = holdingProblem(shape, holding, maxPixels); !problem.empty())
                return problem;
            if (timing.disposal == DISPOSE_PREVIOUS)
                before = canvas;
        }
        if (std::string problem = drawFrame(gif.get(), timing, shape, canvas); !problem.empty())
            return problem;
        if (allFrames)
            sink.frame(timing.milliseconds);
        for (std::uint32_t y = 0; y < shape.height; ++y)
            sink.row(canvas.data() + std::size_t{y} * shape.width * 4);
        if (!allFrames)
            break;
        dispose(gif->Image, timing.disposal, shape, canvas, before);
        if (std::string problem = readUpToFrame(gif.get(), timing, hasFrame); !problem.empty())
            return problem;
    }
    sink.end();
    return "";
}
