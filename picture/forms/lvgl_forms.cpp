#include "picture/forms/lvgl_forms.h"

#include "picture/forms/form_text.h"

#include "colour/rgb565.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint8_t Lvgl9Magic = 0x19;

// LVGL 9's lv_color_format_t: the code in the binary header and the name in the C descriptor.
struct Lvgl9Format {
    std::uint8_t code;
    std::string_view name;
};

// The codes our pixel formats carry (src/misc/lv_color.h), and RGB565A8: the RGB565 plane
// with an alpha plane after it.
constexpr Lvgl9Format Lvgl9Formats[] = {
    {0x06, "LV_COLOR_FORMAT_L8"},
    {0x07, "LV_COLOR_FORMAT_I1"},
    {0x08, "LV_COLOR_FORMAT_I2"},
    {0x09, "LV_COLOR_FORMAT_I4"},
    {0x0A, "LV_COLOR_FORMAT_I8"},
    {0x0B, "LV_COLOR_FORMAT_A1"},
    {0x0C, "LV_COLOR_FORMAT_A2"},
    {0x0D, "LV_COLOR_FORMAT_A4"},
    {0x0E, "LV_COLOR_FORMAT_A8"},
    {0x0F, "LV_COLOR_FORMAT_RGB888"},
    {0x10, "LV_COLOR_FORMAT_ARGB8888"},
    {0x11, "LV_COLOR_FORMAT_XRGB8888"},
    {0x12, "LV_COLOR_FORMAT_RGB565"},
    {0x13, "LV_COLOR_FORMAT_ARGB8565"},
    {0x14, "LV_COLOR_FORMAT_RGB565A8"},
    {0x1B, "LV_COLOR_FORMAT_RGB565_SWAPPED"},
};
constexpr std::uint8_t Rgb565A8Code = 0x14;

// --alpha with --swap is refused on the command line: LVGL 9 has no swapped RGB565A8.
Lvgl9Format lvgl9Format(const OutputDescription& description)
{
    const std::uint8_t code = description.alpha ? Rgb565A8Code : description.format.lvgl9Code;
    for (const Lvgl9Format& format : Lvgl9Formats)
        if (format.code == code)
            return format;
    throw std::logic_error("a pixel format LVGL 9 has no name for");
}

constexpr std::string_view LvglIncludes =
    "#if defined(LV_LVGL_H_INCLUDE_SIMPLE)\n"
    "#include \"lvgl.h\"\n"
    "#else\n"
    "#include \"lvgl/lvgl.h\"\n"
    "#endif\n"
    "\n"
    "#ifndef LV_ATTRIBUTE_MEM_ALIGN\n"
    "#define LV_ATTRIBUTE_MEM_ALIGN\n"
    "#endif\n";

std::string lvglOpening(const OutputDescription& description, std::string_view version)
{
    const bool rgb565 = isRgb565(description.format);
    return "// " + description.name + ": " + std::to_string(description.shape.width) + "x" +
           std::to_string(description.shape.height) + " " + (rgb565 ? std::string("RGB565") : std::string(description.format.name)) +
           (description.alpha ? " with alpha" : "") + " for " +
           std::string(version) + ", from " + commentSafe(description.origin) + "\n" + std::string(LvglIncludes);
}

// In C++ a const object is local to its file unless first declared extern; C takes it either way.
std::string externDeclaration(std::string_view type, const std::string& name)
{
    return "extern const " + std::string(type) + " " + name + ";\n";
}

void appendLittleEndian16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// The alpha plane kept until all the rows are out, and the palette. An indexed format's palette goes before the rows, as
// LVGL 9 reads I1-I8 (scripts/LVGLImage.py, lv_draw_buf): one lv_color32_t for each value
// the index reaches, its bytes blue, green, red, alpha (ARGB8888 little-endian).
class Lvgl9Data {
public:
    explicit Lvgl9Data(const OutputDescription& description) : description(description), alpha(alphaBytes(description)) {}
    void palette(std::string& out) const
    {
        for (Color24 colour : description.palette) {
            out += static_cast<char>(blueOf(colour));
            out += static_cast<char>(greenOf(colour));
            out += static_cast<char>(redOf(colour));
            out += static_cast<char>(0xFF);
        }
    }
    void keepAlpha(std::span<const std::uint8_t> alphaRows) { alpha.add(alphaRows); }
    const AlphaPlane& alphaPlane() const { return alpha; }

private:
    OutputDescription description;
    AlphaPlane alpha;
};

class Lvgl9BinaryWriter : public FormWriter {
public:
    explicit Lvgl9BinaryWriter(const OutputDescription& description) : description(description), data(description) {}
    void begin(std::string& out) override
    {
        out += static_cast<char>(Lvgl9Magic);
        out += static_cast<char>(lvgl9Format(description).code);
        appendLittleEndian16(out, 0);   // flags
        appendLittleEndian16(out, description.shape.width);
        appendLittleEndian16(out, description.shape.height);
        appendLittleEndian16(out, static_cast<unsigned>(strideBytes(description.format, description.shape.width)));
        appendLittleEndian16(out, 0);   // reserved
        data.palette(out);
    }
    void stride(std::string_view packed, std::span<const std::uint8_t> alpha, std::string& out) override
    {
        out.append(packed);
        data.keepAlpha(alpha);
    }

    // The alpha plane after all the pixels.
    void end(std::string& out) override
    {
        addAlphaRows(data.alphaPlane(), description.shape.width, out,
                     [](std::string& text, std::string_view row) { text.append(row); });
    }

private:
    OutputDescription description;
    Lvgl9Data data;
};

class Lvgl9Writer : public FormWriter {
public:
    explicit Lvgl9Writer(const OutputDescription& description) : description(description), data(description) {}
    void begin(std::string& out) override
    {
        out += lvglOpening(description, "LVGL 9");
        out += "\nstatic const LV_ATTRIBUTE_MEM_ALIGN uint8_t " + description.name + "_map[] = {\n";
        std::string palette;
        data.palette(palette);
        lines.addHexItems(out, palette, 1);
        lines.finish(out);
    }

    // The rows as C array items, 16 to a line, each row starting a new line, and the alpha
    // plane's rows after all of them.
    void stride(std::string_view packed, std::span<const std::uint8_t> alpha, std::string& out) override
    {
        lines.addHexItems(out, packed, 1);
        lines.finish(out);
        data.keepAlpha(alpha);
    }

    void end(std::string& out) override
    {
        addAlphaRows(data.alphaPlane(), description.shape.width, out, [&](std::string& text, std::string_view row) {
            lines.addHexItems(text, row, 1);
            lines.finish(text);
        });
        const std::string& name = description.name;
        // Every field, in nested braces in the order LVGL declares them: C and C++ both take that.
        out += "};\n\n" + externDeclaration("lv_image_dsc_t", name) + "const lv_image_dsc_t " + name + " = {\n    .header = {\n";
        out += "        .magic = LV_IMAGE_HEADER_MAGIC,\n";
        out += "        .cf = " + std::string(lvgl9Format(description).name) + ",\n";
        out += "        .flags = 0,\n";
        out += "        .w = " + std::to_string(description.shape.width) + ",\n";
        out += "        .h = " + std::to_string(description.shape.height) + ",\n";
        out += "        .stride = " + std::to_string(strideBytes(description.format, description.shape.width)) + ",\n";
        out += "        .reserved_2 = 0,\n    },\n";
        out += "    .data_size = sizeof(" + name + "_map),\n";
        out += "    .data = " + name + "_map,\n    .reserved = NULL,\n};\n";
    }

private:
    OutputDescription description;
    Lvgl9Data data;
    ArrayLines lines{16};
};

// LVGL 8 picks the byte order at its own build time, so the file holds both and the
// preprocessor keeps one; the picture (at most 2047x2047) is kept until the end for that.
class Lvgl8Writer : public FormWriter {
public:
    explicit Lvgl8Writer(const OutputDescription& description) : description(description), alpha(alphaBytes(description)) {}
    void begin(std::string& out) override { out += lvglOpening(description, "LVGL 8"); }
    void stride(std::string_view packed, std::span<const std::uint8_t> alpha, std::string&) override
    {
        pixels.append(packed);
        this->alpha.add(alpha);
    }
    void end(std::string& out) override
    {
        const std::string& name = description.name;
        out += "\n#if LV_COLOR_DEPTH != 16\n#error \"" + name + " holds 16-bit colours: set LV_COLOR_DEPTH to 16\"\n#endif\n";
        out += "\nstatic const LV_ATTRIBUTE_MEM_ALIGN uint8_t " + name + "_map[] = {\n";
        out += "#if LV_COLOR_16_SWAP == 0\n";
        appendPixels(out, ByteOrder::LittleEndian);
        out += "#else\n";
        appendPixels(out, ByteOrder::BigEndian);
        out += "#endif\n};\n";
        appendChromaKeyNote(out);
        out += '\n';
        out += externDeclaration("lv_img_dsc_t", name) + "const lv_img_dsc_t " + name + " = {\n    .header = {\n";
        out += "        .cf = " + std::string(lvgl8Format()) + ",\n";
        out += "        .always_zero = 0,\n        .reserved = 0,\n";
        out += "        .w = " + std::to_string(description.shape.width) + ",\n";
        out += "        .h = " + std::to_string(description.shape.height) + ",\n    },\n";
        out += "    .data_size = " + std::to_string(pixels.size() + alpha.bytes().size()) + ",\n";
        out += "    .data = " + name + "_map,\n};\n";
    }

private:
    std::string_view lvgl8Format() const
    {
        if (description.alpha)
            return "LV_IMG_CF_TRUE_COLOR_ALPHA";
        return description.keyWord ? "LV_IMG_CF_TRUE_COLOR_CHROMA_KEYED" : "LV_IMG_CF_TRUE_COLOR";
    }

    // LVGL 8 leaves out the pixels of one colour, the same for every image: lv_conf.h's.
    void appendChromaKeyNote(std::string& out) const
    {
        if (!description.keyWord)
            return;
        const Color24 key = widenRgb565(*description.keyWord);
        std::string hex;
        appendHexDigits(hex, static_cast<unsigned>(redOf(key) << 16 | greenOf(key) << 8 | blueOf(key)), 6);
        out += "\n// Chroma-keyed: LVGL 8 leaves out the pixels of the colour LV_COLOR_CHROMA_KEY, so lv_conf.h\n"
               "// must say: #define LV_COLOR_CHROMA_KEY lv_color_hex(0x" + hex + ")\n";
        out += "#define " + description.name + "_CHROMA_KEY lv_color_hex(0x" + hex + ")\n";
    }

    // Each pixel's bytes in `order`, then its alpha byte when kept, row by row. The same
    // value in the other byte order is its bytes reversed.
    void appendPixels(std::string& out, ByteOrder order)
    {
        ArrayLines lines(description.alpha ? 15 : 16);
        const std::size_t pixelBytes = description.format.bitsPerPixel / 8;
        const bool reversed = order != description.format.byteOrder;
        const std::size_t width = description.shape.width;
        std::string row;
        for (std::size_t start = 0; start < pixels.size() / pixelBytes; start += width) {
            row.clear();
            for (std::size_t index = start; index < start + width; ++index) {
                const std::size_t first = row.size();
                row.append(pixels, index * pixelBytes, pixelBytes);
                if (reversed)
                    std::reverse(row.begin() + static_cast<std::ptrdiff_t>(first), row.end());
                if (description.alpha)
                    row += static_cast<char>(alpha.bytes()[index]);
            }
            lines.addHexItems(out, row, 1);
            lines.finish(out);
            offerPiece();
        }
    }

    OutputDescription description;
    std::string pixels;   // packed in the description's format
    AlphaPlane alpha;
};

// The descriptors are defined in this file, outside it: so are the table and its function.
std::string lvglTable(std::string_view descriptorType, const std::string& table, const std::vector<std::string>& names)
{
    const std::string type(descriptorType);
    std::string out = "\n#include <string.h>\n\n// The pictures of this file by name, in the order they were given.\n";
    out += externDeclaration(type + " * const", table + "[]") + "const " + type + " * const " + table + "[] = {";
    for (const std::string& name : names)
        out += "&" + name + ", ";
    out += "};\n" + externDeclaration("char * const", table + "_names[]") + "const char * const " + table + "_names[] = {";
    for (const std::string& name : names)
        out += "\"" + name + "\", ";
    out += "};\n" + externDeclaration("uint32_t", table + "_count") + "const uint32_t " + table + "_count = " +
           std::to_string(names.size()) + ";\n\n";
    const std::string find = "const " + type + " *" + table + "_find(const char *name)";
    out += find + ";\n" + find + "\n{\n";
    out += "    for (uint32_t i = 0; i < " + table + "_count; ++i)\n";
    out += "        if (strcmp(" + table + "_names[i], name) == 0)\n            return " + table + "[i];\n";
    out += "    return NULL;\n}\n";
    return out;
}

}  // namespace

std::string lvgl9Table(const std::string& tableName, const std::vector<std::string>& names)
{
    return lvglTable("lv_image_dsc_t", tableName, names);
}

std::string lvgl8Table(const std::string& tableName, const std::vector<std::string>& names)
{
    return lvglTable("lv_img_dsc_t", tableName, names);
}

std::unique_ptr<FormWriter> makeLvgl9Writer(const OutputDescription& description)
{
    return std::make_unique<Lvgl9Writer>(description);
}

std::unique_ptr<FormWriter> makeLvgl9BinaryWriter(const OutputDescription& description)
{
    return std::make_unique<Lvgl9BinaryWriter>(description);
}

std::unique_ptr<FormWriter> makeLvgl8Writer(const OutputDescription& description)
{
    return std::make_unique<Lvgl8Writer>(description);
}
