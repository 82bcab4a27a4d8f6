#include "picture/picture_conversion.h"

#include "picture/decode/picture_decoder.h"
#include "picture/forms/form_traits.h"
#include "picture/output/png_writer.h"
#include "picture/pixels/stride_packer.h"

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
        description.format = pixelFormatFor(choices.form, choices.swapBytes);
        description.alpha = choices.colour.keepAlpha;
        if (const ColourChoices& colour = choices.colour; colour.key)
            description.keyWord = static_cast<std::uint16_t>(pixelWord(*colour.key, colour.rounding, colour.blueFirst));
    }

    void begin(PictureShape shape) override
    {
        description.shape = shape;
        problem = formProblem(choices.form, description.format, shape);
        if (!problem.empty())
            return;
        converter = std::make_unique<RowConverter>(choices.colour, description.format, shape.width);
        writer = makeFormWriter(choices.form, description);
        writer->setPieceDone([this] { handOutWhenLarge(); });
        packer = std::make_unique<StridePacker>(description.format, shape.width, description.alpha);
        writer->begin(text);
        if (preview != nullptr) {
            previewWriter = std::make_unique<PngRowWriter>(shape, *preview);
            previewRow.resize(std::size_t{shape.width} * 4);
        }
    }

    // Each frame is dithered afresh, as its own picture, and starts a new page.
    void frame(std::uint32_t milliseconds) override
    {
        if (!converter)
            return;
        if (!frameTimes.empty()) {
            finishStrides();
            earlierCollisions += converter->keyCollisions();
            converter = std::make_unique<RowConverter>(choices.colour, description.format, description.shape.width);
        }
        frameTimes.push_back(milliseconds);
    }

    void row(const std::uint8_t* rgba) override
    {
        if (!converter)
            return;
        std::uint32_t* values = packer->nextValues();
        converter->convert(rgba, values, packer->nextAlpha());
        if (previewWriter)
            addPreviewRow(rgba, values);
        if (packer->rowDone())
            writer->stride(packer->packed(), packer->alpha(), text);
        handOutWhenLarge();
    }

    void end() override
    {
        if (!writer)
            return;
        finishStrides();
        if (!frameTimes.empty())
            writer->setFrameTimes(frameTimes);
        writer->end(text);
        warnings = writer->warnings();
        handOut();
        if (previewWriter)
            if (std::string previewProblem = previewWriter->finish(); !previewProblem.empty())
                problem = "cannot make the preview: " + previewProblem;
    }

    std::string problem;
    std::vector<std::string> warnings;

    std::uint64_t keyCollisions() const { return earlierCollisions + (converter ? converter->keyCollisions() : 0); }
    const std::vector<std::uint32_t>& times() const { return frameTimes; }

private:
    void finishStrides()
    {
        if (packer->finish())
            writer->stride(packer->packed(), packer->alpha(), text);
    }

    void addPreviewRow(const std::uint8_t* rgba, const std::uint32_t* values)
    {
        const ColourChoices& colour = choices.colour;
        const int keyWord = colour.key ? pixelWord(*colour.key, colour.rounding, colour.blueFirst) : -1;
        for (std::uint32_t x = 0; x < description.shape.width; ++x) {
            const auto word = static_cast<std::uint16_t>(values[x]);
            const std::uint8_t shownAlpha = colour.keepAlpha ? rgba[x * 4 + 3] : word == keyWord ? 0 : 255;
            widenWord(word, colour.blueFirst, shownAlpha, previewRow.data() + std::size_t{x} * 4);
        }
        previewWriter->row(previewRow.data());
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
    std::unique_ptr<PngRowWriter> previewWriter;
    std::vector<std::uint8_t> previewRow;
    OutputDescription description;
    std::unique_ptr<RowConverter> converter;
    std::unique_ptr<FormWriter> writer;
    std::unique_ptr<StridePacker> packer;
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
