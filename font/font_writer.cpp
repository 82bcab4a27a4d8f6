/*
 * Passes the font to the writer of the chosen format and returns what that gives back unchanged,
 * problem and warning included. Beside this stand two small helpers, one building a refusal and
 * one turning bitmap bytes into hex array items.
 */
#include "font/font_writer.h"

#include "font/adafruit_form.h"
#include "font/lvgl_binary_font.h"
#include "font/lvgl_font_form.h"
#include "font/micropython_form.h"
#include "font/u8g2_form.h"
#include "font/vlw_form.h"
#include "picture/forms/form_text.h"

#include <utility>

WrittenFont writeFont(FontForm form, const GlyphFont& font, const FontDescription& description)
{
    // Without a default case, compilers that check enum switches can warn when a new format has no
    // writer here.
    switch (form) {
    case FontForm::Adafruit: return writeAdafruitFont(font, description);
    case FontForm::Lvgl8: return writeLvglFont(font, description, LvglVersion::Eight);
    case FontForm::Lvgl9: return writeLvglFont(font, description, LvglVersion::Nine);
    case FontForm::Lvgl9Bin: return writeLvglBinaryFont(font, description);
    case FontForm::MicroPython: return writeMicroPythonFont(font, description);
    case FontForm::U8g2: return writeU8g2Font(font, description);
    case FontForm::Vlw: return writeVlwFont(font, description);
    case FontForm::VlwC: return writeVlwCArray(font, description);
    }
    return {};
}

WrittenFont refusedFont(std::string problem)
{
    WrittenFont written;
    written.problem = std::move(problem);
    return written;
}

void appendBitmapItems(std::string& out, std::string_view bitmaps, int perLine)
{
    ArrayLines lines(perLine);
    // Taken as unsigned char so that a byte such as 0xFF arrives as 255, not -1 where char is
    // signed.
    for (unsigned char byte : bitmaps)
        lines.addHex(out, byte, 2);
    if (bitmaps.empty())
        lines.addHex(out, 0, 2);
    lines.finish(out);
}
