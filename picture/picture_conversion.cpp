#include "picture/picture_conversion.h"

#include "picture/decode/picture_decoder.h"
#include "picture/forms/form_traits.h"
#include "picture/output/stride_preview.h"
#include "picture/pixels/format_warnings.h"
#include "picture/pixels/palette_dither.h"
#include "picture/pixels/stride_packer.h"
#include "picture/value_mapping.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t HandOutSize = 256 * 1024;

class ConvertingSink : public RowSink {
public:
    ConvertingSink(const ConversionChoices& choices, const std::string& name, const std::string& origin,
                   const ByteOutput& output, const ByteOutput* preview)
        : choices(choices), output(output), preview(preview)
    {
        description.name = name;
        description.origin = origin;
        description.format = outputPixelFormat(choices.pixels, choices.form, choices.swapBytes);
        description.alpha = choices.colour.keepAlpha;
        description.mask = choices.pixels.mask;
        description.twoPlanes = inTwoPlanes(choices.pixels);
        if (const ColourChoices& colour = choices.colour; colour.key)
            description.keyWord = static_cast<std::uint16_t>(pixelWord(*colour.key, colour.rounding, colour.blueFirst));
        holdWhole = needsWholePicture(choices, description.format);
        heldPixelBytes = holdWhole && luminanceIsEnough(description.format) ? 1 : 4;
    }

    void ownPalette(std::span<const Color24> colours) override { own.assign(colours.begin(), colours.end()); }

    void begin(PictureShape shape) override
    {
        begun = true;
        description.shape = shape;
        problem = formProblem(choices.form, description.format, shape);
        if (problem.empty() && holdWhole)
            problem = holdingProblem(shape, {1, 0}, choices.maxPixels);
        // One frame's rows at once, so the held picture is not grown by doubling.
        if (problem.empty() && holdWhole)
            whole.reserve(std::size_t{shape.width} * shape.height * heldPixelBytes);
        if (problem.empty() && !holdWhole)
            start({});
    }

    // Each frame is dithered afresh, as its own picture, and starts a new page.
    void frame(std::uint32_t milliseconds) override
    {
        if (!accepting())
            return;
        if (holdWhole) {
            heldFrames.push_back({milliseconds, whole.size()});
            return;
        }
        startFrame(milliseconds);
    }

    void row(const std::uint8_t* rgba) override
    {
        if (!accepting())
            return;
        if (holdWhole)
            holdRow(rgba);
        else
            convertRow(rgba);
    }

    void end() override
    {
        if (!accepting() || (holdWhole && !replayWhole()) || !writer)
            return;
        finishStrides();
        if (!frameTimes.empty())
            writer->setFrameTimes(frameTimes);
        writer->end(text);
        warnings = writer->warnings();
        const std::vector<std::string> layout = layoutWarnings(description.format, description.shape);
        warnings.insert(warnings.end(), layout.begin(), layout.end());
        if (unheld)
            if (std::string missing = unheldColoursWarning(unheld->count(), analysis.palette.size()); !missing.empty())
                warnings.push_back(missing);
        handOut();
        if (previewWriter)
            if (std::string previewProblem = previewWriter->finish(); !previewProblem.empty())
                problem = "cannot make the preview: " + previewProblem;
    }

    std::string problem;
    std::vector<std::string> warnings;

    std::uint64_t keyCollisions() const { return earlierCollisions + (mapping ? mapping->keyCollisions() : 0); }
    const std::vector<std::uint32_t>& times() const { return frameTimes; }

private:
    // A decoder that fails before the picture's size calls end() without begin().
    bool accepting() const { return begun && problem.empty(); }

    // The writer, the packer and the first frame's mapping, once the palette and threshold are known.
    void start(std::span<std::uint8_t> held)
    {
        analysis = analysePicture(choices, description.format, held, description.shape, own);
        if (!analysis.problem.empty()) {
            problem = analysis.problem;
            return;
        }
        if (description.format.isIndexed()) {
            description.palette.assign(description.format.paletteColours(), 0);
            for (std::size_t entry = 0; entry < analysis.palette.size(); ++entry)
                description.palette[analysis.codes[entry]] = analysis.palette[entry];
        }
        mapping = makeValueMapping(choices, description.format, analysis, description.shape.width);
        writer = makeFormWriter(choices.form, description);
        writer->setPieceDone([this] { handOutWhenLarge(); });
        packer = std::make_unique<StridePacker>(description.format, description.shape.width, description.alpha || description.mask);
        if (description.twoPlanes)
            colourPacker = std::make_unique<StridePacker>(description.format, description.shape.width, false);
        writer->begin(text);
        if (preview != nullptr)
            previewWriter = std::make_unique<StridePreview>(description.format, description.shape, previewChoices(), *preview);
        // A palette the user gave may lack some of the picture's colours: say how many.
        if (description.format.isIndexed() && !choices.pixels.palette.empty())
            unheld = std::make_unique<UnheldColours>(description.palette);
    }

    void startFrame(std::uint32_t milliseconds)
    {
        if (!frameTimes.empty()) {
            finishStrides();
            earlierCollisions += mapping->keyCollisions();
            mapping = makeValueMapping(choices, description.format, analysis, description.shape.width);
        }
        frameTimes.push_back(milliseconds);
    }

    void convertRow(const std::uint8_t* rgba)
    {
        std::uint32_t* values = packer->nextValues();
        mapping->mapRow(rgba, values, packer->nextAlpha());
        if (unheld)
            unheld->row(rgba, description.shape.width);
        // Two planes: the first packer keeps each code's bit 0 (the format's one bit), this one bit 1.
        if (colourPacker) {
            std::uint32_t* colourBits = colourPacker->nextValues();
            for (std::uint32_t x = 0; x < description.shape.width; ++x)
                colourBits[x] = values[x] >> 1;
            colourPacker->rowDone();
        }
        if (packer->rowDone())
            handStride();
        handOutWhenLarge();
    }

    // The picture's RGBA, every frame of it, under the same budget as a decoder's canvases:
    // a palette or a threshold is chosen from all of it before the first row goes out. Held
    // rather than decoded twice, since standard input and pipes cannot be read again; only
    // its luminance when that is all the format reads.
    void holdRow(const std::uint8_t* rgba)
    {
        const std::size_t rowBytes = std::size_t{description.shape.width} * heldPixelBytes;
        if (std::string budget = memoryProblem(whole.size() + rowBytes, "to hold the picture for its palette or threshold", choices.maxPixels);
            !budget.empty()) {
            problem = budget;
            whole = {};
            return;
        }
        if (heldPixelBytes == 4) {
            whole.insert(whole.end(), rgba, rgba + rowBytes);
            return;
        }
        whole.resize(whole.size() + rowBytes);
        luminanceRow(rgba, description.shape.width, choices.colour.background, whole.data() + whole.size() - rowBytes);
    }

    // A held row as the mapping reads it: a luminance row back as grey opaque pixels.
    const std::uint8_t* heldRow(std::size_t at)
    {
        if (heldPixelBytes == 4)
            return whole.data() + at;
        greyRow.resize(std::size_t{description.shape.width} * 4);
        for (std::uint32_t x = 0; x < description.shape.width; ++x) {
            const std::uint8_t value = whole[at + x];
            std::fill_n(greyRow.begin() + std::ptrdiff_t{x} * 4, 3, value);
            greyRow[std::size_t{x} * 4 + 3] = 255;
        }
        return greyRow.data();
    }

    bool replayWhole()
    {
        start(whole);
        if (!problem.empty())
            return false;
        const std::size_t rowBytes = std::size_t{description.shape.width} * heldPixelBytes;
        std::size_t nextFrame = 0;
        for (std::size_t at = 0; at < whole.size(); at += rowBytes) {
            while (nextFrame < heldFrames.size() && heldFrames[nextFrame].start == at)
                startFrame(heldFrames[nextFrame++].milliseconds);
            convertRow(heldRow(at));
        }
        while (nextFrame < heldFrames.size())
            startFrame(heldFrames[nextFrame++].milliseconds);
        return true;
    }

    void finishStrides()
    {
        if (colourPacker)
            colourPacker->finish();
        if (packer->finish())
            handStride();
    }

    void handStride()
    {
        writer->stride(packer->packed(), packer->alpha(), text);
        if (colourPacker)
            writer->colourPlane(colourPacker->packed());
        if (previewWriter)
            previewWriter->stride(packer->packed(), packer->alpha());
    }

    PreviewChoices previewChoices() const
    {
        PreviewChoices shown;
        shown.colours.palette = description.palette;
        shown.colours.blueFirst = choices.colour.blueFirst;
        shown.keyValue = description.keyWord;
        return shown;
    }

    // The text goes out in pieces of at least HandOutSize: few writes, and little held.
    void handOutWhenLarge()
    {
        if (text.size() >= HandOutSize)
            handOut();
    }

    void handOut()
    {
        output(text);
        text.clear();
    }

    const ConversionChoices& choices;
    const ByteOutput& output;
    const ByteOutput* preview;
    std::unique_ptr<StridePreview> previewWriter;
    std::unique_ptr<UnheldColours> unheld;
    OutputDescription description;
    struct HeldFrame {
        std::uint32_t milliseconds;
        std::size_t start;   // its first row's offset in `whole`
    };
    bool begun = false;
    std::vector<Color24> own;   // the picture's own palette, when it has one
    bool holdWhole = false;
    std::size_t heldPixelBytes = 4;   // RGBA, or 1 when the luminance is enough
    std::vector<std::uint8_t> whole;
    std::vector<std::uint8_t> greyRow;   // a held luminance row as RGBA, for the mapping
    std::vector<HeldFrame> heldFrames;
    PictureAnalysis analysis;
    std::unique_ptr<ValueMapping> mapping;
    std::unique_ptr<FormWriter> writer;
    std::unique_ptr<StridePacker> packer;
    std::unique_ptr<StridePacker> colourPacker;   // with two planes: the colour plane
    std::string text;
    std::vector<std::uint32_t> frameTimes;
    std::uint64_t earlierCollisions = 0;
};

}  // namespace

ConversionResult convertPicture(std::FILE* picture, const ConversionChoices& choices, const std::string& name,
                                const std::string& origin, const ByteOutput& output, const ByteOutput* preview)
{
    ConvertingSink sink(choices, name, origin, output, preview);
    std::string problem = decodePicture(picture, choices.maxPixels, sink, choices.allFrames);
    if (problem.empty())
        problem = sink.problem;
    return {problem, sink.keyCollisions(), sink.warnings, sink.times()};
}
