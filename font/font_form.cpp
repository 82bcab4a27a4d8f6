#include "font/font_form.h"

#include <array>

namespace {

constexpr std::array<FontFormRow, 1> Rows = {{
    {FontForm::Adafruit, "adafruit", ".h", "1", "Adafruit GFX", "display.setFont(&NAME);"},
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
    return Rows.front();
}
