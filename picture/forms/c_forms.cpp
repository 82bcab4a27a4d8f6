#include "picture/forms/c_forms.h"

#include "picture/forms/form_text.h"

#include <algorithm>
#include <string_view>

namespace {

// avr-gcc refuses an array of this many bytes or more: its sizes are 16-bit signed.
constexpr std::uint64_t AvrArrayLimit = 32768;

void appendWordMacro(std::string& out, const std::string& name, std::uint32_t word)
{
    out += "#define " + name + " ";
    appendHex(out, word, 4);
    out += "\n";
}

// What a drawing call needs besides the array: the size, the byte order and the key.
void appendRunTimeMacros(std::string& out, const OutputDescription& description)
{
    const std::string& name = description.name;
    out += "\n#define " + name + "_WIDTH " + std::to_string(description.shape.width) + "\n";
    out += "#define " + name + "_HEIGHT " + std::to_string(description.shape.height) + "\n";
    out += "// 0: each word as color565() gives it (bytes: high byte first); 1: its two bytes swapped (--swap).\n";
    const bool lowFirst = description.format.byteOrder == ByteOrder::LittleEndian;
    out += "#define " + name + "_BYTES_SWAPPED " + (lowFirst ? "1" : "0") + "\n";
    if (!description.keyWord)
        return;
    out += "// The transparent colour's word as color565() gives it, whatever the byte order: TFT_eSPI's\n"
           "// pushImage(x, y, w, h, " + name + ", " + name + "_KEY) takes it so, with setSwapBytes true or false.\n";
    appendWordMacro(out, name + "_KEY", *description.keyWord);
    out += "// The same key as the array holds it (bytes: its two bytes read high byte first), for code\n"
           "// that compares the stored words itself.\n";
    appendWordMacro(out, name + "_KEY_STORED", bytesAsNumber(storedPixel(description.format, *description.keyWord), false));
}

// Arrays of 32 KiB and more build for ARM, ESP and RISC-V boards, not for AVR.
std::string avrSizeWarning(const OutputDescription& description, std::uint64_t arrayBytes)
{
    if (arrayBytes < AvrArrayLimit)
        return "";
    const std::uint64_t rowBytes = strideBytes(description.format, description.shape.width);
    const std::uint64_t rowsPerArray = (AvrArrayLimit - 1) / rowBytes;
    const std::string text = "the array " + description.name + " is " + std::to_string(arrayBytes) +
                             " bytes, more than avr-gcc takes (32767): ";
    const std::string elsewhere = "boards with larger arrays (ESP32, ESP8266, RP2040, ARM) take it as it is";
    if (rowsPerArray == 0)
        return text + "even one row is too long for AVR; " + elsewhere;
    return text + "for an AVR board, split the picture into pieces of at most " + std::to_string(rowsPerArray) +
           " rows and convert each on its own; " + elsewhere;
}

class HeaderWriter : public FormWriter {
public:
    HeaderWriter(const OutputDescription& description, bool asBytes)
        : description(description), asBytes(asBytes), alpha(alphaBytes(description))
    {
    }

    void begin(std::string& out) override
    {
        out += cHeaderOpening(description, asBytes ? "RGB565 bytes" : "RGB565 words");
        appendRunTimeMacros(out, description);
        out += std::string("\nstatic const ") + (asBytes ? "uint8_t " : "uint16_t ") + description.name + "[] PROGMEM = {\n";
    }

    // Each word is its pixel's stored bytes read high byte first: color565()'s word, or in
    // the little-endian format that word's bytes swapped.
    void stride(std::string_view packed, std::span<const std::uint8_t> alphaRows, std::string& out) override
    {
        lines.addHexItems(out, packed, asBytes ? 1 : description.format.bitsPerPixel / 8);
        lines.finish(out);
        alpha.add(alphaRows);
        arrayBytes += packed.size();
    }

    void end(std::string& out) override
    {
        out += "};\n";
        appendAlphaArray(out);
        if (std::string warning = avrSizeWarning(description, arrayBytes); !warning.empty())
            warningTexts.push_back(warning);
        if (frameTimes.empty())
            return;
        // Frame i starts at NAME + i * NAME_WIDTH * NAME_HEIGHT (words, or bytes / 2).
        out += "\n#define " + description.name + "_FRAMES " + std::to_string(frameTimes.size()) + "\n";
        out += "// How long each frame is shown, in milliseconds.\n";
        out += "static const uint16_t " + description.name + "_delays[] PROGMEM = {";
        for (std::size_t index = 0; index < frameTimes.size(); ++index)
            out += (index == 0 ? "" : ", ") + std::to_string(std::min<std::uint32_t>(frameTimes[index], 65535));
        out += "};\n";
    }

private:
    void appendAlphaArray(std::string& out)
    {
        if (!description.alpha)
            return;
        out += "\nstatic const uint8_t " + description.name + "_alpha[] PROGMEM = {\n";
        ArrayLines alphaLines(16);
        addAlphaRows(alpha, description.shape.width, out, [&](std::string& text, std::string_view row) {
            alphaLines.addHexItems(text, row, 1);
            alphaLines.finish(text);
        });
        out += "};\n";
    }

    OutputDescription description;
    bool asBytes;
    ArrayLines lines{16};
    AlphaPlane alpha;
    std::uint64_t arrayBytes = 0;
};

// The entry type is the same in every header of the form, so it is defined once however
// many of them a file includes. The table stays in RAM, where strcmp() reads the names.
struct TableEntryType {
    std::string_view name;        // quorvel_image
    std::string_view guard;       // QUORVEL_IMAGE_ENTRY
    std::string_view pointer;     // const uint16_t *pixels;
    std::string_view readNote;    // how AVR code reads the data behind the pointer
};

std::string headerTable(const TableEntryType& type, const std::string& table, const std::vector<std::string>& names)
{
    const std::string entry(type.name);
    std::string out = "\n#include <string.h>\n#ifndef " + std::string(type.guard) + "\n#define " + std::string(type.guard) + "\n";
    out += "typedef struct {\n    const char *name;\n    uint32_t width;\n    uint32_t height;\n    " +
           std::string(type.pointer) + "   /* " + std::string(type.readNote) + " */\n} " + entry + ";\n#endif\n";
    out += "\n// The pictures of this header by name, in the order they were given.\n";
    out += "#define " + table + "_COUNT " + std::to_string(names.size()) + "\n";
    out += "static const " + entry + " " + table + "[" + table + "_COUNT] = {\n";
    for (const std::string& name : names)
        out += "    {\"" + name + "\", " + name + "_WIDTH, " + name + "_HEIGHT, " + name + "},\n";
    out += "};\n\n// The picture called `name`, or NULL.\n";
    out += "static inline const " + entry + " *" + table + "_find(const char *name)\n{\n";
    out += "    for (unsigned i = 0; i < " + table + "_COUNT; ++i)\n";
    out += "        if (strcmp(" + table + "[i].name, name) == 0)\n            return &" + table + "[i];\n";
    out += "    return NULL;\n}\n";
    return out;
}

}  // namespace

std::string wordsHeaderTable(const std::string& tableName, const std::vector<std::string>& names)
{
    return headerTable({"quorvel_image", "QUORVEL_IMAGE_ENTRY", "const uint16_t *pixels;", "AVR: pgm_read_word()"}, tableName,
                       names);
}

std::string bytesHeaderTable(const std::string& tableName, const std::vector<std::string>& names)
{
    return headerTable({"quorvel_image_bytes", "QUORVEL_IMAGE_BYTES_ENTRY", "const uint8_t *bytes;", "AVR: pgm_read_byte()"},
                       tableName, names);
}

std::string cHeaderOpening(const OutputDescription& description, std::string_view what)
{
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
