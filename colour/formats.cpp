#include "colour/formats.h"

#include "colour/rgb565.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

int truncatedWord16(const ReadoutNumbers& numbers)
{
    return rgb565Word(makeColor24(numbers.red, numbers.green, numbers.blue), WordRounding::Truncate);
}

// For panels wired blue-green-red: red and blue change places, 0xF800 (red) -> 0x001F.
int bgrWord16(int word)
{
    return (word & 0x1F) << 11 | (word & 0x07E0) | word >> 11;
}

// The word as a little-endian buffer holds it, low byte first: 0xFC00 -> 0x00FC.
int swappedWord16(int word)
{
    return (word & 0xFF) << 8 | word >> 8;
}

}  // namespace

std::string_view formatTemplate(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Rgb: return "[R],[G],[B]";
    case OutputFormat::Rgb16bit: return "[RG16],[GB16]";
    case OutputFormat::Word16: return "[16bW]";
    case OutputFormat::Hex: return "[H-R][H-G][H-B]";
    case OutputFormat::HexHash: return "#[H-R][H-G][H-B]";
    case OutputFormat::TftMe: return "TFT_RGBToColor16bit([R],[G],[B])";
    case OutputFormat::YourString: break;
    }
    return {};
}

std::string formatText(OutputFormat format, const ColorReadout& readout, std::string_view templateText)
{
    return expandTemplate(format == OutputFormat::YourString ? templateText : formatTemplate(format), readout);
}

namespace {

// The order matters: a replacement can complete a later wildcard with the text around it.
// A value is made only when its wildcard occurs, written straight where it goes in the text.
using Value = char* (*)(char*, const ReadoutNumbers&);
constexpr std::array<std::pair<std::string_view, Value>, 22> Steps{{
    {"[R]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, r.red); }},
    {"[G]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, r.green); }},
    {"[B]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, r.blue); }},
    {"[RG16]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, r.rgByte); }},
    {"[GB16]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, r.gbByte); }},
    {"[16bW]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, r.word16); }},
    {"[H-R]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, r.red, 2); }},
    {"[H-G]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, r.green, 2); }},
    {"[H-B]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, r.blue, 2); }},
    {"[H-16bW]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, r.word16, 4); }},
    {"[H-RG16]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, r.rgByte, 2); }},
    {"[H-GB16]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, r.gbByte, 2); }},
    {"[H-16bS]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, swappedWord16(r.word16), 4); }},
    {"[H-BGR16]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, bgrWord16(r.word16), 4); }},
    {"[H-T16bW]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, truncatedWord16(r), 4); }},
    // The truncated twins of the rounded word's other forms, as the display libraries make them.
    {"[T16bW]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, truncatedWord16(r)); }},
    {"[TRG16]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, truncatedWord16(r) >> 8); }},
    {"[TGB16]", [](char* at, const ReadoutNumbers& r) { return writeDecimalText(at, truncatedWord16(r) & 0xFF); }},
    {"[H-TRG16]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, truncatedWord16(r) >> 8, 2); }},
    {"[H-TGB16]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, truncatedWord16(r) & 0xFF, 2); }},
    {"[H-T16bS]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, swappedWord16(truncatedWord16(r)), 4); }},
    {"[H-TBGR16]", [](char* at, const ReadoutNumbers& r) { return writeHexText(at, bgrWord16(truncatedWord16(r)), 4); }},
}};

// Each wildcard opens with its only '[' and ends with its only ']', and no value holds a
// bracket or is empty. So occurrences never overlap, start only where a '[' of the template
// still stands, and a wildcard can be completed by a value only where a '[' of the template
// is followed by another '[' before any ']' ("[RG[G]]" becomes "[RG16]").
static_assert(std::ranges::all_of(Steps, [](const auto& step) {
    const std::string_view wildcard = step.first;
    return wildcard.front() == '[' && wildcard.back() == ']' && wildcard.find('[', 1) == std::string_view::npos &&
           wildcard.find(']') == wildcard.size() - 1;
}));

bool matchesAt(std::string_view text, std::size_t at, std::string_view wildcard)
{
    return text.substr(at, wildcard.size()) == wildcard;
}

bool canFormWildcards(std::string_view text)
{
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        const std::size_t nextBracket = text.find_first_of("[]", at + 1);
        if (nextBracket != std::string_view::npos && text[nextBracket] == '[')
            return true;
    }
    return false;
}

// The steps one after another. Only the places where a '[' still stands are looked
// at, left to right, which finds what replaceAll's scan would without scanning once per step.
std::string expandStepByStep(std::string_view templateText, const ReadoutNumbers& numbers)
{
    std::string text(templateText);
    std::vector<std::size_t> openings;
    for (std::size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1))
        openings.push_back(at);
    std::string result;
    for (const auto& [wildcard, value] : Steps) {
        const auto matches = [&text, wildcard = wildcard](std::size_t at) { return matchesAt(text, at, wildcard); };
        if (std::none_of(openings.begin(), openings.end(), matches))
            continue;
        char written[std::max(LongestDecimalText, LongestHexText)];
        const std::string replacement(written, value(written, numbers));
        result.clear();
        std::size_t copied = 0;
        std::size_t kept = 0;
        for (const std::size_t at : openings) {
            result.append(text, copied, at - copied);
            if (matches(at)) {
                result.append(replacement);
                copied = at + wildcard.size();
            } else {
                openings[kept++] = result.size();
                copied = at;
            }
        }
        result.append(text, copied);
        openings.resize(kept);
        text.swap(result);
    }
    return text;
}

// Where no value can complete a wildcard, each wildcard of the template is replaced by its
// own step, so one pass does what the steps in turn do: `piece` gets each run of plain text
// (start, length) with the step of the wildcard after it, -1 after the last.
template <typename Piece>
void forEachPiece(std::string_view text, Piece&& piece)
{
    std::size_t copied = 0;
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
        for (int step = 0; step < static_cast<int>(Steps.size()); ++step) {
            if (matchesAt(text, at, Steps[step].first)) {
                piece(copied, at - copied, step);
                copied = at + Steps[step].first.size();
                break;
            }
        }
    }
    piece(copied, text.size() - copied, -1);
}

}  // namespace

std::string expandTemplate(std::string_view templateText, const ColorReadout& readout)
{
    const ReadoutNumbers numbers = numbersOf(readout);
    if (canFormWildcards(templateText))
        return expandStepByStep(templateText, numbers);
    // Used once, the template is expanded as it is read: a huge one is taken apart nowhere.
    // Room enough: no value is longer than its wildcard ("[R]" gives at most "255", "[16bW]" "65535").
    std::string text(templateText.size(), '\0');
    char* end = text.data();
    forEachPiece(templateText, [&](std::size_t start, std::size_t length, int step) {
        end = std::copy_n(templateText.data() + start, length, end);
        if (step >= 0)
            end = Steps[step].second(end, numbers);
    });
    text.resize(static_cast<std::size_t>(end - text.data()));
    return text;
}

std::vector<std::string_view> templateWildcards()
{
    std::vector<std::string_view> wildcards;
    for (const auto& step : Steps)
        wildcards.push_back(step.first);
    return wildcards;
}

PreparedTemplate::PreparedTemplate(std::string_view text) : templateText(text), formsWildcards(canFormWildcards(text))
{
    if (!formsWildcards)
        forEachPiece(text, [&](std::size_t start, std::size_t length, int step) {
            pieces.push_back({start, length, step});
        });
}

char* PreparedTemplate::expandAt(char* at, const ReadoutNumbers& numbers) const
{
    if (formsWildcards) {
        const std::string text = expandStepByStep(templateText, numbers);
        return std::copy(text.begin(), text.end(), at);
    }
    for (const Piece& piece : pieces) {
        at = std::copy_n(templateText.data() + piece.start, piece.length, at);
        if (piece.step >= 0)
            at = Steps[piece.step].second(at, numbers);
    }
    return at;
}

std::string replaceAll(std::string_view text, std::string_view wildcard, std::string_view replacement)
{
    if (wildcard.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    for (auto match = text.find(wildcard); match != std::string_view::npos;
         match = text.find(wildcard, position)) {
        result.append(text.substr(position, match - position));
        result.append(replacement);
        position = match + wildcard.size();
    }
    result.append(text.substr(position));
    return result;
}
