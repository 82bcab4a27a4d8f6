#include "font/font_writer.h"

#include "font/adafruit_form.h"

WrittenFont writeFont(FontForm form, const GlyphFont& font, const FontDescription& description)
{
    switch (form) {
    case FontForm::Adafruit: return writeAdafruitFont(font, description);
    }
    return {};
}
