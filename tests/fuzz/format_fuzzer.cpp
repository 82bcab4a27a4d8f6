// libFuzzer target: the program's clipboard texts (a template expanded at once and taken
// apart first) against the plain reference build of the same texts. Any difference, crash
// or undefined behaviour stops the run.
//
// Input layout, so that seeds can be written by hand:
//   byte 0 % 8 = 0..6: format (option button order); bytes 1-4 the colour, low byte first
//                      (the top byte must make no difference); the rest is the template
//   byte 0 % 8 = 7:    replaceAll; byte 1 the wildcard's length, byte 2 the replacement's,
//                      then the wildcard, the replacement, and the rest is the text
#include "colour/formats.h"
#include "reference_formats.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int ReplaceAllOperation = 7;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string bytes(std::size_t count)
    {
        count = std::min(count, size_ - at_);
        std::string taken(reinterpret_cast<const char*>(data_ + at_), count);
        at_ += count;
        return taken;
    }
    std::string rest() { return bytes(size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string shown(std::string_view text)
{
    constexpr std::size_t Shown = 200;
    return std::string(text.substr(0, Shown)) + (text.size() > Shown ? "..." : "");
}

void expectSame(const char* what, std::string_view program, std::string_view plain)
{
    if (program == plain)
        return;
    std::fprintf(stderr, "%s differs:\n  program:   \"%s\" (%zu bytes)\n  reference: \"%s\" (%zu bytes)\n", what,
                 shown(program).c_str(), program.size(), shown(plain).c_str(), plain.size());
    std::abort();
}

void checkFormat(int format, Input& input)
{
    Color24 color = 0;
    for (int shift = 0; shift < 32; shift += 8)
        color |= static_cast<Color24>(input.byte()) << shift;
    const std::string templateText = input.rest();
    const ColorReadout readout = computeReadout(color);
    expectSame("formatText", formatText(static_cast<OutputFormat>(format), readout, templateText),
               reference::formatText(format, color, templateText));
    if (static_cast<OutputFormat>(format) == OutputFormat::YourString) {
        const std::string expected = reference::expandTemplate(templateText, color);
        expectSame("expandTemplate", expandTemplate(templateText, readout), expected);
        // Exactly the room it asks for, so that the sanitizer catches a write past it.
        const PreparedTemplate prepared(templateText);
        std::vector<char> room(prepared.longestExpansion());
        expectSame("PreparedTemplate", std::string(room.data(), prepared.expandAt(room.data(), numbersOf(readout))),
                   expected);
    }
}

void checkReplaceAll(Input& input)
{
    const std::size_t wildcardLength = input.byte();
    const std::size_t replacementLength = input.byte();
    const std::string wildcard = input.bytes(wildcardLength);
    const std::string replacement = input.bytes(replacementLength);
    const std::string text = input.rest();
    expectSame("replaceAll", replaceAll(text, wildcard, replacement),
               reference::replaceAll(text, wildcard, replacement));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const int operation = input.byte() % 8;
    if (operation == ReplaceAllOperation)
        checkReplaceAll(input);
    else
        checkFormat(operation, input);
    return 0;
}
