/*
 * Answers what an output form can hold and makes its writer, all from one constant table with a
 * row for each form. Most questions go through traitsOf() to the form's row and then read a column
 * or call the function stored there; findForm() gets to a row from its name instead. The questions
 * that refuse something return the reason as text, and an empty string means there is no
 * objection. The order of the rows is also the order in which the help text names the forms.
 */
#include "picture/forms/form_traits.h"

#include "picture/forms/c_forms.h"
#include "picture/forms/form_text.h"
#include "picture/forms/lvgl_forms.h"
#include "picture/forms/plain_forms.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// A largestSide of 0 makes formProblem() return before it looks at the picture. Of the two LVGL
// limits only the one for 9 bounds the stride as well, which can lower the width allowed.
constexpr SideLimit NoLimit{};
constexpr SideLimit Lvgl8Limit{Lvgl8MaxSide, false, "LVGL 8"};
constexpr SideLimit Lvgl9Limit{Lvgl9MaxSide, true, "LVGL 9"};

std::string carriesAny(const PixelFormat&)
{
    return "";
}

// framebuf's own formats, and RGB565 high byte first for the drivers that send DATA as it lies.
std::string carriesFramebuf(const PixelFormat& format)
{
    if (!format.framebufName.empty() || format.name == "rgb565be")
        return "";
    return "MicroPython's framebuf has no format for " + std::string(format.name) +
           " (it reads mono-vlsb, mono-hlsb, mono-hmsb, grey2, grey4, grey8 and rgb565le)";
}

std::string carriesLvgl9(const PixelFormat& format)
{
    // NoLvgl9Code marks a format without a code of its own, so a new pixel format is refused here
    // until it is given one.
    if (format.lvgl9Code != NoLvgl9Code)
        return "";
    return "LVGL 9 has no colour format for " + std::string(format.name);
}

// LVGL 8's true colour at LV_COLOR_DEPTH 16, both byte orders in the file.
std::string carriesLvgl8(const PixelFormat& format)
{
    if (isRgb565(format))
        return "";
    return "the lvgl8 form holds RGB565 only; use lvgl9 for " + std::string(format.name);
}

// Panels take each word high byte first; LVGL keeps its words little-endian in memory.
const auto Forms = std::to_array<FormTraits>({
    {OutputForm::C, "c", ".h", true, NoLimit, ByteOrder::BigEndian, false, makeWordsHeaderWriter,
     wordsHeaderTable, "", carriesAny},
    {OutputForm::Bytes, "bytes", ".h", true, NoLimit, ByteOrder::BigEndian, false, makeBytesHeaderWriter,
     bytesHeaderTable, "", carriesAny},
    {OutputForm::Raw, "raw", ".raw", true, NoLimit, ByteOrder::BigEndian, false, makeRawWriter,
     nullptr, "a raw file is one picture's bytes, with nothing to tell where the next one starts", carriesAny},
    {OutputForm::MicroPython, "micropython", ".py", true, NoLimit, ByteOrder::BigEndian, false, makeMicroPythonWriter,
     nullptr, "a MicroPython module holds one picture under WIDTH, HEIGHT and DATA", carriesFramebuf},
    {OutputForm::Lvgl9, "lvgl9", ".c", false, Lvgl9Limit, ByteOrder::LittleEndian, false, makeLvgl9Writer,
     lvgl9Table, "", carriesLvgl9},
    {OutputForm::Lvgl9Bin, "lvgl9-bin", ".bin", false, Lvgl9Limit, ByteOrder::LittleEndian, false, makeLvgl9BinaryWriter,
     nullptr, "LVGL 9 reads one image from a binary file", carriesLvgl9},
    {OutputForm::Lvgl8, "lvgl8", ".c", false, Lvgl8Limit, ByteOrder::LittleEndian, true, makeLvgl8Writer,
     lvgl8Table, "", carriesLvgl8},
});

}  // namespace

std::span<const FormTraits> formTraits()
{
    return Forms;
}

// The reference points into the constant table and stays valid while the program runs. A new
// OutputForm needs its row in Forms, or the questions asked through here throw.
const FormTraits& traitsOf(OutputForm form)
{
    const auto found = std::find_if(Forms.begin(), Forms.end(), [&](const FormTraits& traits) { return traits.form == form; });
    if (found == Forms.end())
        throw std::logic_error("an output form without its row of traits");
    return *found;
}

const FormTraits* findForm(std::string_view name)
{
    const auto found = std::find_if(Forms.begin(), Forms.end(), [&](const FormTraits& traits) { return traits.name == name; });
    return found == Forms.end() ? nullptr : &*found;
}

// With framesOnly the present table gives "c, bytes, raw or micropython".
std::string formNamesText(bool framesOnly)
{
    std::vector<std::string> names;
    for (const FormTraits& traits : Forms)
        if (!framesOnly || traits.holdsFrames)
            names.emplace_back(traits.name);
    return listInWords(names);
}

std::string severalInOneFileText()
{
    std::vector<std::string> names;
    // A null table function is what marks a form as holding one picture a file, so this gives "c,
    // bytes, lvgl9 or lvgl8".
    for (const FormTraits& traits : Forms)
        if (traits.table != nullptr)
            names.emplace_back(traits.name);
    return listInWords(names);
}

// Relies on two columns kept in step: a row without a table function gives its reason in
// onePictureAFile, and a row with one leaves that text empty.
std::string severalPicturesProblem(OutputForm form)
{
    return std::string(traitsOf(form).onePictureAFile);
}

std::string pictureTable(OutputForm form, const std::string& tableName, const std::vector<std::string>& names)
{
    const FormTraits& traits = traitsOf(form);
    return traits.table == nullptr ? "" : traits.table(tableName, names);
}

const PixelFormat& pixelFormatFor(OutputForm form, bool otherByteOrder)
{
    // The != works as an exclusive or, so otherByteOrder flips the native order: c gives rgb565be
    // and, swapped, rgb565le; lvgl9 gives them the other way round.
    const bool bigEndian = (traitsOf(form).nativeOrder == ByteOrder::BigEndian) != otherByteOrder;
    // The result is dereferenced unchecked, so both names must stay known to findPixelFormat().
    return *findPixelFormat(bigEndian ? "rgb565be" : "rgb565le");
}

std::string formProblem(OutputForm form, const PixelFormat& format, PictureShape shape)
{
    const SideLimit& limit = traitsOf(form).limit;
    if (limit.largestSide == 0)
        return "";
    // A stride field as wide as the sides bounds the row's bytes, so a narrower width.
    const std::uint64_t widestByStride = format.inPages() ? limit.largestSide : std::uint64_t{limit.largestSide} * 8 / format.bitsPerPixel;
    // With a limit of 1000, 16-bit pixels give 1000 * 8 / 16 = 500 as the widest row, while 1-bit
    // pixels give 8000 and the side limit of 1000 decides. The product is taken in 64 bits so that
    // a large limit cannot overflow.
    const std::uint32_t widest = limit.strideToo ? static_cast<std::uint32_t>(std::min<std::uint64_t>(limit.largestSide, widestByStride))
                                                 : limit.largestSide;
    if (shape.width <= widest && shape.height <= limit.largestSide)
        return "";
    // The text starts with its verb, so the caller has to put the picture's name before it.
    return "is " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ", larger than " + std::string(limit.library) +
           "'s images allow (" + std::to_string(widest) + " a side)";
}

std::string carriesProblem(OutputForm form, const PixelFormat& format)
{
    return traitsOf(form).carries(format);
}

// Asks neither carriesProblem() nor formProblem() itself; a caller that wants those refusals calls
// them first.
std::unique_ptr<FormWriter> makeFormWriter(OutputForm form, const OutputDescription& description)
{
    return traitsOf(form).make(description);
}
