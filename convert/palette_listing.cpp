/*
 * Walks the grid and hands each swatch to the writer with its place in words, so row 0, column 4
 * becomes "row 1, column 5".
 */
#include "convert/palette_listing.h"

#include "palette/palette.h"

void listPalette(ColourWriter& writer, const OutputChoice& choice)
{
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            const std::string rowText = decimalText(row + 1);
            const std::string columnText = decimalText(column + 1);
            const std::string place = "row " + rowText + ", column " + columnText;
            // Starts again from the untouched template for each swatch, as the replaced text no
            // longer has the markers.
            const std::string templateText =
                replaceAll(replaceAll(choice.templateText, "[ROW]", rowText), "[COL]", columnText);
            writer.write(paletteColor(row, column), {"Swatch", place}, templateText);
        }
    }
}
