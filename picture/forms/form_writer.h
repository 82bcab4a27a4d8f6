// The output forms: a C header of words or bytes, raw bytes, a MicroPython module, LVGL 9's
// C descriptor and binary file, LVGL 8's C descriptor. Each writes text or bytes into a string
// the caller empties as it likes, row by row where the form allows. Pure: no files here.
#pragma once

#include "colour/color24.h"
#include "picture/decode/picture_rows.h"
#include "picture/forms/form_text.h"
#include "picture/pixels/pixel_format.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class OutputForm { C, Bytes, Raw, MicroPython, Lvgl9, Lvgl9Bin, Lvgl8 };

struct OutputDescription {
    std::string name;       // a C identifier
    PictureShape shape;
    PixelFormat format;     // how the pixels are packed, byte order included
    bool alpha = false;     // an 8-bit alpha plane besides the pixels
    std::string origin;     // the source and options, for the comment at the top
    std::optional<std::uint16_t> keyWord;   // with --key: the key's word, as color565() gives it
    // Indexed formats: the colour of each value, as many as the index reaches (unused ones black).
    std::vector<Color24> palette;
    bool mask = false;      // a 1-bit mask from alpha after the pixels (the alpha bytes come in)
    bool twoPlanes = false; // a second 1-bit plane, the colour one, comes in by colourPlane()
};

// Alpha bytes of one picture of the description, none when it keeps no alpha and no mask.
inline std::size_t alphaBytes(const OutputDescription& description)
{
    return description.alpha || description.mask ? std::size_t{description.shape.width} * description.shape.height : 0;
}

class FormWriter {
public:
    virtual ~FormWriter() = default;
    virtual void begin(std::string& out) = 0;
    // One stride, a row or for a page format 8 rows, packed in the description's format
    // (strideBytes() of them), and its rows' alpha bytes: none unless the description asks.
    virtual void stride(std::string_view packed, std::span<const std::uint8_t> alpha, std::string& out) = 0;
    virtual void end(std::string& out) = 0;
    // With two planes: the colour plane's stride, after the same stride of the first plane.
    // Only the forms the command line lets carry two planes hold it.
    virtual void colourPlane(std::string_view packed) { secondPlane.append(packed); }

    // An animation's frames, one after another in the words, and how long each is shown:
    // given before end(), for the forms that say so (c, bytes and micropython).
    void setFrameTimes(std::vector<std::uint32_t> milliseconds) { frameTimes = std::move(milliseconds); }

    // What a user should know about the output once end() has written it: it builds, but
    // not everywhere.
    const std::vector<std::string>& warnings() const { return warningTexts; }

    // Called within end() whenever the caller may take the text so far from `out` (after each
    // row of a plane kept until the end), so that a large plane's text is never whole in memory.
    void setPieceDone(std::function<void()> callback) { pieceDone = std::move(callback); }

protected:
    // Each row of the plane (`width` bytes) to `addRow(out, row)`, the text offered after each.
    template <typename AddRow>
    void addAlphaRows(const AlphaPlane& plane, std::uint32_t width, std::string& out, AddRow addRow) const
    {
        const std::string_view bytes(reinterpret_cast<const char*>(plane.bytes().data()), plane.bytes().size());
        for (std::size_t start = 0; start < bytes.size(); start += width) {
            addRow(out, bytes.substr(start, width));
            offerPiece();
        }
    }

    void offerPiece() const
    {
        if (pieceDone)
            pieceDone();
    }

    std::function<void()> pieceDone;
    std::string secondPlane;   // the colour plane, written after the first
    std::vector<std::uint32_t> frameTimes;
    std::vector<std::string> warningTexts;
};

// A file's name without its folder and extension: "icons/icon-01.png" -> "icon-01", what an
// output written into a folder is named after.
std::string_view fileStem(std::string_view path);

// A file name as a C identifier: "my-logo@2x.png" -> "my_logo_2x", "int.png" -> "int_image".
std::string identifierFromFileName(std::string_view path);

// Why `name` cannot be the output's C name (not an identifier, a keyword of C or C++, or a
// name the compilers keep for themselves), or "". Names made from file names always pass.
std::string cNameProblem(std::string_view name);
