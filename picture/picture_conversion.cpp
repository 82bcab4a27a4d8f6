#include "picture/picture_conversion.h"

#include "picture/picture_decoder.h"

#include <memory>
#include <vector>

namespace {

constexpr std::size_t HandOutSize = 256 * 1024;

class ConvertingSink : public RowSink {
public:
    ConvertingSink(const ConversionChoices& choices, const std::string& name, const std::string& origin,
                   const ByteOutput& output)
        : choices(choices), output(output)
    {
        description.name = name;
        description.origin = origin;
        description.alpha = choices.colour.keepAlpha;
        description.swapBytes = choices.swapBytes;
    }

    void begin(PictureShape shape) override
    {
        description.shape = shape;
        problem = formProblem(choices.form, shape);
        if (!problem.empty())
            return;
        converter = std::make_unique<RowConverter>(choices.colour, shape.width);
        writer = makeFormWriter(choices.form, description);
        words.resize(shape.width);
        if (description.alpha)
            alpha.resize(shape.width);
        writer->begin(text);
    }

    void row(const std::uint8_t* rgba) override
    {
        if (!converter)
            return;
        converter->convert(rgba, words.data(), description.alpha ? alpha.data() : nullptr);
        writer->row(words.data(), description.alpha ? alpha.data() : nullptr, text);
        if (text.size() >= HandOutSize)
            handOut();
    }

    void end() override
    {
        if (!writer)
            return;
        writer->end(text);
        handOut();
    }

    std::string problem;

    std::uint64_t keyCollisions() const { return converter ? converter->keyCollisions() : 0; }

private:
    void handOut()
    {
        output(text);
        text.clear();
    }

    const ConversionChoices& choices;
    const ByteOutput& output;
    OutputDescription description;
    std::unique_ptr<RowConverter> converter;
    std::unique_ptr<FormWriter> writer;
    std::vector<std::uint16_t> words;
    std::vector<std::uint8_t> alpha;
    std::string text;
};

}  // namespace

ConversionResult convertPicture(std::FILE* picture, const ConversionChoices& choices, const std::string& name,
                                const std::string& origin, const ByteOutput& output)
{
    ConvertingSink sink(choices, name, origin, output);
    std::string problem = decodePicture(picture, choices.maxPixels, sink);
    if (problem.empty())
        problem = sink.problem;
    return {problem, sink.keyCollisions()};
}
