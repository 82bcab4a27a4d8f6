/*
 * Writes a picture's RGB565 data as C header text, either as 16-bit words or as pairs of bytes.
 * One writer class serves both kinds, told apart by a flag that the factory functions set. Text is
 * appended to the caller's string in order: begin opens the array, row adds its items and end
 * closes it. Alpha rows are held back until end, because their array can start only after the
 * first one is closed.
 */
#include "picture/c_forms.h"

#include "picture/form_text.h"

#include <algorithm>

namespace {

// AVR keeps constants in flash only with PROGMEM; ESP boards define it as well, elsewhere
// it means nothing and is defined empty.
constexpr std::string_view ProgmemLines =
    "#include <stdint.h>\n"
    "#if defined(__AVR__)\n"
    "#include <avr/pgmspace.h>\n"
    "#elif defined(ARDUINO) && (defined(ESP8266) || defined(ESP32))\n"
    "#include <pgmspace.h>\n"
    "#endif\n"
    "#ifndef PROGMEM\n"
    "#define PROGMEM\n"
    "#endif\n";

void appendSizeMacros(std::string& out, const OutputDescription& description)
{
    out += "\n#define " + description.name + "_WIDTH " + std::to_string(description.shape.width) + "\n";
    out += "#define " + description.name + "_HEIGHT " + std::to_string(description.shape.height) + "\n";
}

void appendAlphaArray(std::string& out, const OutputDescription& description, const AlphaPlane& alpha)
{
    if (!description.alpha)
        return;
    out += "\nconst uint8_t " + description.name + "_alpha[] PROGMEM = {\n";
    ArrayLines lines(16);
    // Each stored row added width bytes, so the plane's size is a multiple of the width and start
    // + x stays inside it. A width of 20 gives a line of 16 items and one of 4.
    const std::vector<std::uint8_t>& plane = alpha.bytes();
    for (std::size_t start = 0; start < plane.size(); start += description.shape.width) {
        for (std::uint32_t x = 0; x < description.shape.width; ++x)
            lines.addHex(out, plane[start + x], 2);
        lines.finish(out);
    }
    out += "};\n";
}

class HeaderWriter : public FormWriter {
public:
    HeaderWriter(const OutputDescription& description, bool asBytes)
        : description(description), asBytes(asBytes)
    {
    }

    void begin(std::string& out) override
    {
        out += cHeaderOpening(description, asBytes ? "RGB565 bytes" : "RGB565 words");
        appendSizeMacros(out, description);
        out += std::string("\nconst ") + (asBytes ? "uint8_t " : "uint16_t ") + description.name + "[] PROGMEM = {\n";
    }

    void row(const std::uint16_t* words, const std::uint8_t* alphaRow, std::string& out) override
    {
        for (std::uint32_t x = 0; x < description.shape.width; ++x) {
            const std::uint16_t word = words[x];
            if (!asBytes) {
                // With swapBytes, 0xF81F becomes 0xF81FF8 after the shifts, and the cast keeps
                // 0x1FF8.
                lines.addHex(out, description.swapBytes ? static_cast<std::uint16_t>(word << 8 | word >> 8) : word, 4);
                continue;
            }
            const bool lowFirst = description.swapBytes;
            // The high byte goes first unless swapped: 0xF81F gives 0xF8, 0x1F, or 0x1F, 0xF8 with
            // swapBytes.
            lines.addHex(out, lowFirst ? word & 0xFF : word >> 8, 2);
            lines.addHex(out, lowFirst ? word >> 8 : word & 0xFF, 2);
        }
        lines.finish(out);
        alpha.add(alphaRow, description.shape.width);
    }

    void end(std::string& out) override
    {
        out += "};\n";
        appendAlphaArray(out, description, alpha);
        if (frameTimes.empty())
            return;
        // Frame i starts at NAME + i * NAME_WIDTH * NAME_HEIGHT (words, or bytes / 2).
        out += "\n#define " + description.name + "_FRAMES " + std::to_string(frameTimes.size()) + "\n";
        out += "// How long each frame is shown, in milliseconds.\n";
        out += "const uint16_t " + description.name + "_delays[] PROGMEM = {";
        // The array holds uint16_t, so a longer time is capped: 70000 ms is written as 65535.
        for (std::size_t index = 0; index < frameTimes.size(); ++index)
            out += (index == 0 ? "" : ", ") + std::to_string(std::min<std::uint32_t>(frameTimes[index], 65535));
        out += "};\n";
    }

private:
    // A copy, since the constructor gets only a reference and rows may arrive after the caller's
    // object is gone.
    OutputDescription description;
    bool asBytes;
    ArrayLines lines{16};
    AlphaPlane alpha;
};

}  // namespace

std::string cHeaderOpening(const OutputDescription& description, std::string_view what)
{
    // A line end in the origin would finish the // comment early and leave the rest as code, so
    // commentSafe replaces it.
    std::string out = "// " + description.name + ": " + std::to_string(description.shape.width) + "x" +
                      std::to_string(description.shape.height) + " " + std::string(what) + ", from " +
                      commentSafe(description.origin) + "\n#pragma once\n";
    out += ProgmemLines;
    return out;
}

std::unique_ptr<FormWriter> makeWordsHeaderWriter(const OutputDescription& description)
{
    return std::make_unique<HeaderWriter>(description, false);
}

std::unique_ptr<FormWriter> makeBytesHeaderWriter(const OutputDescription& description)
{
    return std::make_unique<HeaderWriter>(description, true);
}
