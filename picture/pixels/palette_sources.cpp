/*
 * Cuts a text into lines and gives each one that is neither blank nor a comment to the colour
 * parser. The first failure returns at once with the colours read so far still in the result, so
 * success shows in `problemLine` being 0: a text of comments alone gives no colours and no
 * problem.
 */
#include "picture/pixels/palette_sources.h"

#include "colour/colour_input.h"

namespace {

// "#" followed by a blank stays apart from "#RGB" and "#RRGGBB", which are colours.
bool isCommentLine(std::string_view text)
{
    return text.starts_with("//") || (text.starts_with("/*") && text.size() >= 4 && text.ends_with("*/")) || text == "#" ||
           text.starts_with("# ") || text.starts_with("#\t");
}

}  // namespace

PaletteReading readPaletteText(std::string_view text, std::uint32_t maxColours)
{
    PaletteReading reading;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos case, `end + 1` would wrap to 0 and the last line would be read for
        // ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        line = trimBlanks(line);
        if (line.empty() || isCommentLine(line))
            continue;
        const ColourInput colour = parseColourInput(line);
        if (!colour.accepted()) {
            reading.problemLine = lineNumber;
            reading.problem = std::string(problemText(colour.problem));
            return reading;
        }
        // Tested only once a further colour has parsed, so blank lines and comments may follow a
        // full palette.
        if (reading.colours.size() == maxColours) {
            reading.problemLine = lineNumber;
            reading.problem = "the palette holds at most " + std::to_string(maxColours) + " colours";
            return reading;
        }
        reading.colours.push_back(colour.colour);
    }
    return reading;
}

std::optional<std::vector<Color24>> ownPaletteIfItFits(std::span<const Color24> ownPalette, int indexBits)
{
    if (ownPalette.empty() || ownPalette.size() > (std::size_t{1} << indexBits))
        return std::nullopt;
    return std::vector<Color24>(ownPalette.begin(), ownPalette.end());
}
