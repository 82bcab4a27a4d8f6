/*
 * Keeps one constant table of formats and answers from it: the row of a format, whether a row's
 * bit mask holds a given depth, and that mask written out as text. Rows are handed out by span and
 * reference into static storage, so they stay valid for the whole run.
 */
#include "font/font_form.h"

#include <array>

namespace {

constexpr unsigned OneBit = 1u << 1;
constexpr unsigned LvglBits = 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8;
constexpr std::string_view LvglCall = "LV_FONT_DECLARE(NAME); lv_obj_set_style_text_font(label, &NAME, 0);";

constexpr unsigned EightBits = 1u << 8;

constexpr std::array<FontFormRow, 8> Rows = {{
    {FontForm::Adafruit, "adafruit", OneBit, 1, "Adafruit GFX", "display.setFont(&NAME);"},
    {FontForm::Lvgl8, "lvgl8", LvglBits, 4, "LVGL 8", LvglCall},
    {FontForm::Lvgl9, "lvgl9", LvglBits, 4, "LVGL 9", LvglCall},
    {FontForm::Lvgl9Bin, "lvgl9-bin", LvglBits, 4, "LVGL 9",
     "lv_font_t* font = lv_binfont_create(\"A:NAME.bin\"); lv_obj_set_style_text_font(label, font, 0);"},
    {FontForm::MicroPython, "micropython", OneBit, 1, "writer.py and nano-gui (MicroPython)",
     "import NAME; Writer(display, NAME)"},
    {FontForm::U8g2, "u8g2", OneBit, 1, "u8g2", "u8g2_SetFont(&u8g2, NAME); (U8g2 for Arduino: u8g2.setFont(NAME);)"},
    {FontForm::Vlw, "vlw", EightBits, 8, "TFT_eSPI", "tft.loadFont(\"NAME\", LittleFS); (the file /NAME.vlw)"},
    {FontForm::VlwC, "vlw-c", EightBits, 8, "TFT_eSPI", "tft.loadFont(NAME);"},
}};

}  // namespace

std::span<const FontFormRow> fontForms()
{
    return Rows;
}

const FontFormRow& fontFormRow(FontForm form)
{
    for (const FontFormRow& row : Rows)
        if (row.form == form)
            return row;
    // Reached only by a value without a row; the first row stands in, so the reference is valid.
    return Rows.front();
}

bool takesBits(const FontFormRow& row, int bits)
{
    // The range is tested first because a shift by a negative count or by 32 is undefined.
    return bits > 0 && bits < 32 && (row.bitDepths >> bits & 1u) != 0;
}

std::string bitDepthList(const FontFormRow& row)
{
    std::string list;
    for (int bits = 1; bits <= 8; ++bits) {
        if (!takesBits(row, bits))
            continue;
        // Nothing is set above this depth: with LvglBits (0x116), 4 leaves 0x116 >> 5 = 8 and gets
        // a comma, 8 leaves 0 and gets "or".
        const bool last = (row.bitDepths >> (bits + 1)) == 0;
        list += list.empty() ? "" : last ? " or " : ", ";
        list += std::to_string(bits);
    }
    return list;
}
