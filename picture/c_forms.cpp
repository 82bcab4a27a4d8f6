/*
 * Writes pictures as C header text: a PROGMEM array of RGB565 pixels, as 16-bit words or as single
 * bytes, with macros for its size, byte order and key. One writer class serves both layouts, told
 * apart by a flag that the two factory functions set. Its calls must come in the order begin, row
 * for each picture row, end, since begin leaves the array's initialiser open and end closes it.
 * Alpha rows and the byte count are gathered on the way, because the alpha array and the AVR
 * warning can only follow the whole colour array.
 */
#include "picture/c_forms.h"

#include "picture/form_text.h"

#include <algorithm>

namespace {

// avr-gcc refuses an array of this many bytes or more: its sizes are 16-bit signed.
constexpr std::uint64_t AvrArrayLimit = 32768;

void appendWordMacro(std::string& out, const std::string& name, std::uint16_t word)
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
    out += "#define " + name + "_BYTES_SWAPPED " + (description.swapBytes ? "1" : "0") + "\n";
    // Without a key neither _KEY macro is defined, so code that needs one fails to compile instead
    // of comparing with some arbitrary colour.
    if (!description.keyWord)
        return;
    out += "// The transparent colour's word as color565() gives it, whatever the byte order: TFT_eSPI's\n"
           "// pushImage(x, y, w, h, " + name + ", " + name + "_KEY) takes it so, with setSwapBytes true or false.\n";
    appendWordMacro(out, name + "_KEY", *description.keyWord);
    out += "// The same key as the array holds it (bytes: its two bytes read high byte first), for code\n"
           "// that compares the stored words itself.\n";
    // Swapped only when the array is: a key word of 0xF81F is stored as 0x1FF8 with --swap, and
    // without it both macros hold 0xF81F.
    appendWordMacro(out, name + "_KEY_STORED", description.swapBytes ? swappedWord(*description.keyWord) : *description.keyWord);
}

// Arrays of 32 KiB and more build for ARM, ESP and RISC-V boards, not for AVR.
std::string avrSizeWarning(const OutputDescription& description, std::uint64_t arrayBytes)
{
    if (arrayBytes < AvrArrayLimit)
        return "";
    const std::uint64_t rowBytes = std::uint64_t{description.shape.width} * 2;
    // The limit itself is already refused, hence the minus one. At a width of 240 a row takes 480
    // bytes and 32767 / 480 gives 68 rows (32640 bytes); a 69th would make 33120.
    const std::uint64_t rowsPerArray = (AvrArrayLimit - 1) / rowBytes;
    const std::string text = "the array " + description.name + " is " + std::to_string(arrayBytes) +
                             " bytes, more than avr-gcc takes (32767): ";
    const std::string elsewhere = "boards with larger arrays (ESP32, ESP8266, RP2040, ARM) take it as it is";
    // Reached from a width of 16384 up, where one row alone has 32768 bytes and cutting the
    // picture between rows cannot help.
    if (rowsPerArray == 0)
        return text + "even one row is too long for AVR; " + elsewhere;
    return text + "for an AVR board, split the picture into pieces of at most " + std::to_string(rowsPerArray) +
           " rows and convert each on its own; " + elsewhere;
}

void appendAlphaArray(std::string& out, const OutputDescription& description, const AlphaPlane& alpha)
{
    if (!description.alpha)
        return;
    out += "\nstatic const uint8_t " + description.name + "_alpha[] PROGMEM = {\n";
    ArrayLines lines(16);
    const std::vector<std::uint8_t>& plane = alpha.bytes();
    // The plane holds the rows end to end, one byte a pixel. Its length must be a whole number of
    // rows, or the inner loop would read past the end.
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
        appendRunTimeMacros(out, description);
        out += std::string("\nstatic const ") + (asBytes ? "uint8_t " : "uint16_t ") + description.name + "[] PROGMEM = {\n";
    }

    void row(const std::uint16_t* words, const std::uint8_t* alphaRow, std::string& out) override
    {
        for (std::uint32_t x = 0; x < description.shape.width; ++x) {
            const std::uint16_t word = words[x];
            // In the words form the swap is made on the value: 0xF800 becomes 0x00F8.
            if (!asBytes) {
                lines.addHex(out, description.swapBytes ? swappedWord(word) : word, 4);
                continue;
            }
            // High byte first unless swapped: 0xF800 gives F8 then 00, and with --swap 00 then F8.
            const bool lowFirst = description.swapBytes;
            lines.addHex(out, lowFirst ? word & 0xFF : word >> 8, 2);
            lines.addHex(out, lowFirst ? word >> 8 : word & 0xFF, 2);
        }
        lines.finish(out);
        // Kept until end(), as the colour array's initialiser is still open here and a second
        // array cannot start inside it.
        alpha.add(alphaRow, description.shape.width);
        // Two bytes a pixel in either form, so words and bytes get the same warning. The product
        // is made in 64 bits, so a great width cannot overflow it.
        arrayBytes += std::uint64_t{description.shape.width} * 2;
    }

    void end(std::string& out) override
    {
        out += "};\n";
        appendAlphaArray(out, description, alpha);
        // Only the colour array is measured. The alpha array has one byte a pixel, half as many,
        // so it cannot reach the limit first.
        if (std::string warning = avrSizeWarning(description, arrayBytes); !warning.empty())
            warningTexts.push_back(warning);
        if (frameTimes.empty())
            return;
        // Frame i starts at NAME + i * NAME_WIDTH * NAME_HEIGHT (words, or bytes / 2).
        out += "\n#define " + description.name + "_FRAMES " + std::to_string(frameTimes.size()) + "\n";
        out += "// How long each frame is shown, in milliseconds.\n";
        out += "static const uint16_t " + description.name + "_delays[] PROGMEM = {";
        // The entries are uint16_t, so a longer time is held at the largest value: 70000 ms is
        // written as 65535, where a plain conversion would wrap to 4464.
        for (std::size_t index = 0; index < frameTimes.size(); ++index)
            out += (index == 0 ? "" : ", ") + std::to_string(std::min<std::uint32_t>(frameTimes[index], 65535));
        out += "};\n";
    }

private:
    // The writer's own copy, read again in each call from begin() to end().
    OutputDescription description;
    bool asBytes;
    ArrayLines lines{16};
    AlphaPlane alpha;
    std::uint64_t arrayBytes = 0;
};

}  // namespace

std::string cHeaderOpening(const OutputDescription& description, std::string_view what)
{
    // The origin stands in a // comment, where a line break in a file name would end the comment
    // and turn the rest into code; commentSafe() is applied for that.
    std::string out = "// " + description.name + ": " + std::to_string(description.shape.width) + "x" +
                      std::to_string(description.shape.height) + " " + std::string(what) + ", from " +
                      commentSafe(description.origin) + "\n#pragma once\n";
    // These lines have to precede the first array, which is declared PROGMEM.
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
