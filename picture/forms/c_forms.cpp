#include "picture/forms/c_forms.h"

#include "picture/forms/form_text.h"
#include "picture/pixels/pixel_format_text.h"
#include "picture/pixels/row_encoder.h"

#include "colour/rgb565.h"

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

// What a drawing call needs besides the array: the size, the byte order and the key; for
// the formats besides RGB565, the bytes of a row (or of a page of 8 rows) as well.
void appendRunTimeMacros(std::string& out, const OutputDescription& description)
{
    const std::string& name = description.name;
    out += "\n#define " + name + "_WIDTH " + std::to_string(description.shape.width) + "\n";
    out += "#define " + name + "_HEIGHT " + std::to_string(description.shape.height) + "\n";
    if (!isRgb565(description.format)) {
        out += std::string("// Bytes of each ") + (description.format.inPages() ? "page of 8 rows" : "row") + ", padded to whole bytes.\n";
        out += "#define " + name + "_STRIDE " + std::to_string(strideBytes(description.format, description.shape.width)) + "\n";
        return;
    }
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

// `offer` after each row: the caller may take the text so far, so a plane's is never whole.
void appendAlphaArray(std::string& out, const OutputDescription& description, const AlphaPlane& alpha,
                      const std::function<void()>& offer)
{
    if (!description.alpha)
        return;
    out += "\nstatic const uint8_t " + description.name + "_alpha[] PROGMEM = {\n";
    ArrayLines lines(16);
    const std::vector<std::uint8_t>& plane = alpha.bytes();
    const std::string_view bytes(reinterpret_cast<const char*>(plane.data()), plane.size());
    for (std::size_t start = 0; start < bytes.size(); start += description.shape.width) {
        lines.addHexItems(out, bytes.substr(start, description.shape.width), 1);
        lines.finish(out);
        offer();
    }
    out += "};\n";
}

// The palette as TFT_eSPI's createPalette() and pushImage(..., palette) take it: each colour's
// RGB565 word as color565() gives it, one for each value the index reaches.
void appendPaletteArray(std::string& out, const OutputDescription& description)
{
    if (description.palette.empty())
        return;
    out += "\n// The colour of each value, as RGB565 words (TFT_eSPI: createPalette(), pushImage(..., palette)).\n";
    out += "static const uint16_t " + description.name + "_palette[" + std::to_string(description.palette.size()) + "] PROGMEM = {\n";
    ArrayLines lines(8);
    for (Color24 colour : description.palette)
        lines.addHex(out, static_cast<unsigned>(rgb565Word(colour, WordRounding::Nearest)), 4);
    lines.finish(out);
    out += "};\n";
}

// Adafruit GFX's drawRGBBitmap(x, y, bitmap, mask, w, h) (Adafruit_GFX.cpp) reads the mask
// as rows of (w + 7) / 8 bytes, the leftmost pixel in bit 7, drawing where a bit is set: the
// layout of mono-hlsb, set where alpha is at least half.
void appendMaskArray(std::string& out, const OutputDescription& description, const AlphaPlane& alpha,
                     const std::function<void()>& offer)
{
    if (!description.mask)
        return;
    const std::uint32_t width = description.shape.width;
    out += "\n// 1 where the pixel is drawn (alpha at least half): drawRGBBitmap(x, y, " + description.name + ", " +
           description.name + "_mask, w, h).\n";
    out += "static const uint8_t " + description.name + "_mask[] PROGMEM = {\n";
    const PixelFormat& rowsMsbFirst = *findPixelFormat("mono-hlsb");
    std::vector<std::uint32_t> bits(width);
    std::string packed;
    ArrayLines lines(16);
    const std::vector<std::uint8_t>& plane = alpha.bytes();
    for (std::size_t start = 0; start + width <= plane.size() && width != 0; start += width) {
        for (std::uint32_t x = 0; x < width; ++x)
            bits[x] = plane[start + x] >= 128 ? 1 : 0;
        packed.clear();
        encodeRows(rowsMsbFirst, bits, width, packed);
        lines.addHexItems(out, packed, 1);
        lines.finish(out);
        offer();
    }
    out += "};\n";
}

// GxEPD2's drawImage(black, colour, x, y, w, h): the array is the black plane, this the
// colour one, each a set bit where that plane has no ink.
void appendColourPlane(std::string& out, const OutputDescription& description, std::string_view plane,
                       const std::function<void()>& offer)
{
    if (!description.twoPlanes)
        return;
    out += "\n// The colour plane (0 where red or yellow): drawImage(" + description.name + ", " + description.name +
           "_colour, x, y, w, h).\n";
    out += "static const uint8_t " + description.name + "_colour[] PROGMEM = {\n";
    const std::size_t stride = strideBytes(description.format, description.shape.width);
    ArrayLines lines(16);
    for (std::size_t start = 0; start < plane.size() && stride != 0; start += stride) {
        lines.addHexItems(out, plane.substr(start, stride), 1);
        lines.finish(out);
        offer();
    }
    out += "};\n";
}

class HeaderWriter : public FormWriter {
public:
    HeaderWriter(const OutputDescription& description, bool asBytes)
        : description(description), asBytes(asBytes || description.format.bitsPerPixel != 16), alpha(alphaBytes(description))
    {
    }

    void begin(std::string& out) override
    {
        const std::string what = isRgb565(description.format) ? (asBytes ? "RGB565 bytes" : "RGB565 words")
                                                               : std::string(description.format.name) + " bytes (" +
                                                                     pixelFormatSummary(description.format) + ")";
        out += cHeaderOpening(description, what);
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
        const std::function<void()> offer = [this] { offerPiece(); };
        appendAlphaArray(out, description, alpha, offer);
        appendMaskArray(out, description, alpha, offer);
        appendColourPlane(out, description, secondPlane, offer);
        appendPaletteArray(out, description);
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
