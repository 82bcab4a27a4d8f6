/*
 * Turns packed pixel rows into either bare bytes or the text of a Python module. Both writers are
 * driven by begin, then stride for the rows in order, then end. Pixel bytes go to the output as
 * they arrive, while alpha rows are gathered in an AlphaPlane and written only in end, since they
 * must follow all the pixels. The Python writer passes its bytes through a BytesLiteral, which
 * remembers between calls how full the current source line is.
 */
#include "picture/forms/plain_forms.h"

#include "picture/forms/form_text.h"
#include "picture/pixels/pixel_format_text.h"

#include <algorithm>

namespace {

class RawWriter : public FormWriter {
public:
    explicit RawWriter(const OutputDescription& description) : description(description), alpha(alphaBytes(description)) {}
    // Nothing goes before the first pixel, neither size nor palette, so whoever reads the bytes
    // must know the shape and format already.
    void begin(std::string&) override {}
    void stride(std::string_view packed, std::span<const std::uint8_t> alphaRows, std::string& out) override
    {
        out.append(packed);
        alpha.add(alphaRows);
    }
    void end(std::string& out) override
    {
        // The order is fixed: the rows, then secondPlane, then the alpha plane.
        out.append(secondPlane);
        addAlphaRows(alpha, description.shape.width, out, [](std::string& text, std::string_view row) { text.append(row); });
    }

private:
    OutputDescription description;
    AlphaPlane alpha;
};

// Bytes as a Python literal, 32 to a line so a wide picture stays readable.
class BytesLiteral {
public:
    // A call may leave its last line open for the next call to continue, so picture rows don't
    // start new lines here. Call finish after the last add, or the literal may lack its closing
    // quote.
    void add(std::string& out, std::string_view bytes)
    {
        // At most a line's opening, four characters a byte, and a line's end, written in place.
        const std::size_t start = out.size();
        // The bound also holds when a call starts on a partly filled line. With 31 bytes on the
        // line, adding 2 takes 4 + 2 to close it and 6 + 4 to open the next: 16, exactly 2 * 4 +
        // 8.
        out.resize(start + bytes.size() * 4 + (bytes.size() / PerLine + 1) * 8);
        char* at = out.data() + start;
        for (const char byte : bytes) {
            if (onLine == 0)
                at = std::copy_n("    b'", 6, at);
            at = writeHexPair(std::copy_n("\\x", 2, at), static_cast<std::uint8_t>(byte));
            if (++onLine == PerLine) {
                at = std::copy_n("'\n", 2, at);
                onLine = 0;
            }
        }
        // Cuts off the unused part of the bound; with no bytes to add, the text returns to its old
        // length.
        out.resize(static_cast<std::size_t>(at - out.data()));
    }

    // Writes nothing after an exactly full line, which add has closed already. The reset lets the
    // same object start another literal.
    void finish(std::string& out)
    {
        if (onLine != 0)
            out += "'\n";
        onLine = 0;
    }

private:
    static constexpr int PerLine = 32;
    // Bytes on the open line, 0 to 31 between calls; 0 means that no quote is open.
    int onLine = 0;
};

// What each byte order is for: framebuf.RGB565 reads its words low byte first, while the
// panels take them high byte first, which is what a buffer sent as it lies must hold.
constexpr std::string_view HighByteFirstGuide =
    "# DATA: each word high byte first, the order the panel takes. Use it as it is with the\n"
    "# blit_buffer(DATA, x, y, WIDTH, HEIGHT) of st7789-style drivers, or wrap it in\n"
    "# framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, framebuf.RGB565) to blit into a\n"
    "# framebuf the driver sends as it lies; pixel() then reads each word byte-swapped.\n"
    "# For pixel() to read the words themselves, convert with --swap.\n";
constexpr std::string_view LowByteFirstGuide =
    "# DATA: each word low byte first, as framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT,\n"
    "# framebuf.RGB565).pixel() reads it. Only for a driver that swaps the bytes as it sends them:\n"
    "# sent as it lies (blit_buffer, or a framebuf blitted into the display's), every colour is\n"
    "# wrong on the panel; convert without --swap for that.\n";

class MicroPythonWriter : public FormWriter {
public:
    explicit MicroPythonWriter(const OutputDescription& description) : description(description), alpha(alphaBytes(description)) {}
    void begin(std::string& out) override
    {
        // Both openings leave DATA's parenthesis open, and end closes it for either.
        if (!isRgb565(description.format)) {
            beginInFramebufFormat(out);
            return;
        }
        out += "# " + description.name + ": " + std::to_string(description.shape.width) + "x" +
               std::to_string(description.shape.height) + " RGB565, from " + commentSafe(description.origin) + "\n";
        out += description.format.byteOrder == ByteOrder::LittleEndian ? LowByteFirstGuide : HighByteFirstGuide;
        out += "WIDTH = " + std::to_string(description.shape.width) + "\n";
        out += "HEIGHT = " + std::to_string(description.shape.height) + "\n";
        if (description.keyWord) {
            // blit's key is compared with the words as framebuf reads them, low byte first.
            out += "# The transparent colour as FrameBuffer.pixel() reads it here: fb.blit(image, x, y, KEY)\n";
            out += "KEY = ";
            // For high byte first data the key's bytes come out exchanged: 0xF81F is stored as F8
            // 1F and read as 0x1FF8.
            appendHex(out, bytesAsNumber(storedPixel(description.format, *description.keyWord), true), 4);
            out += "\n";
        }
        out += "DATA = (\n";
    }
    void stride(std::string_view packed, std::span<const std::uint8_t> alphaRows, std::string& out) override
    {
        literal.add(out, packed);
        alpha.add(alphaRows);
    }
    void end(std::string& out) override
    {
        literal.finish(out);
        out += ")\n";
        if (!frameTimes.empty()) {
            // Frame i is DATA[i * WIDTH * HEIGHT * 2:(i + 1) * WIDTH * HEIGHT * 2].
            out += "FRAMES = " + std::to_string(frameTimes.size()) + "\n";
            out += "DELAYS_MS = (";
            // The comma after each number keeps a single delay a tuple: (100, ) rather than the
            // integer 100.
            for (std::uint32_t milliseconds : frameTimes)
                out += std::to_string(milliseconds) + ", ";
            out += ")\n";
        }
        if (!description.alpha)
            return;
        out += "ALPHA = (\n";
        // The literal was finished after DATA, so the first alpha byte opens a fresh line inside
        // ALPHA's parentheses.
        addAlphaRows(alpha, description.shape.width, out, [&](std::string& text, std::string_view row) { literal.add(text, row); });
        literal.finish(out);
        out += ")\n";
    }

private:
    // The formats besides RGB565 have one byte order, framebuf's: FORMAT names it.
    void beginInFramebufFormat(std::string& out) const
    {
        const PixelFormat& format = description.format;
        out += "# " + description.name + ": " + std::to_string(description.shape.width) + "x" +
               std::to_string(description.shape.height) + " " + std::string(format.name) + " (" + pixelFormatSummary(format) +
               "), from " + commentSafe(description.origin) + "\n";
        out += "# DATA as framebuf.FrameBuffer(bytearray(DATA), WIDTH, HEIGHT, FORMAT) reads it.\n";
        // FORMAT below looks up a constant in the module, so the import must come first; the
        // RGB565 opening names framebuf only in comments.
        out += "import framebuf\n";
        out += "WIDTH = " + std::to_string(description.shape.width) + "\n";
        out += "HEIGHT = " + std::to_string(description.shape.height) + "\n";
        out += "FORMAT = framebuf." + std::string(format.framebufName) + "\n";
        out += "DATA = (\n";
    }

    OutputDescription description;
    BytesLiteral literal;
    AlphaPlane alpha;
};

}  // namespace

std::unique_ptr<FormWriter> makeRawWriter(const OutputDescription& description)
{
    return std::make_unique<RawWriter>(description);
}

std::unique_ptr<FormWriter> makeMicroPythonWriter(const OutputDescription& description)
{
    return std::make_unique<MicroPythonWriter>(description);
}
