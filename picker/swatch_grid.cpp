#include "picker/swatch_grid.h"

#include "palette/palette.h"

// Before the first pick this stands in for the block under a marker that does not exist yet.
static constexpr int InitialBackupSide = 10;

void buildPaletteImage(PickerState& picker)
{
    picker.paletteImage = makeRaster(PaletteImageWidth, PaletteImageHeight);
    for (int row = 0; row < PaletteRows; ++row)
        for (int column = 0; column < PaletteColumns; ++column)
            fillBox(picker.paletteImage, SwatchPitch * column, SwatchPitch * row, SwatchSize, SwatchSize,
                    paletteColor(row, column));
    picker.markerBackup = makeRaster(InitialBackupSide, InitialBackupSide);
}
