#include "picture/picture_conversion.h"

#include "picture/decode/picture_decoder.h"
#include "picture/forms/form_traits.h"
#include "picture/output/stride_preview.h"
#include "picture/pixels/format_warnings.h"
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
        if (preview != nullptr)
            previewWriter = std::make_unique<StridePreview>(description.format, shape, previewChoices(), *preview);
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
        if (packer->rowDone())
            handStride();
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
        const std::vector<std::string> layout = layoutWarnings(description.format, description.shape);
        warnings.insert(warnings.end(), layout.begin(), layout.end());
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
            handStride();
    }

    void handStride()
    {
        writer->stride(packer->packed(), packer->alpha(), text);
        if (previewWriter)
            previewWriter->stride(packer->packed(), packer->alpha());
    }

    PreviewChoices previewChoices() const
    {
        PreviewChoices shown;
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
