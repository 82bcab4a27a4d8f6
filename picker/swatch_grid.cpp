#include "picker/swatch_grid.h"

#include "app/handles.h"
#include "picker/palette.h"
#include "platform/platform.h"

// Before the first pick this stands in for the block under a marker that does not exist yet.
static constexpr int InitialBackupSide = 10;

void buildPaletteImage()
{
    if (platform::createImage(PaletteImage, PaletteImageWidth, PaletteImageHeight)) {
        platform::beginDrawing(PaletteImage);
        for (int row = 0; row < PaletteRows; ++row)
            for (int column = 0; column < PaletteColumns; ++column)
                platform::fillBox(PaletteImage, SwatchPitch * column, SwatchPitch * row, SwatchSize, SwatchSize,
                                  paletteColor(row, column));
        platform::endDrawing(PaletteImage);
    }
    platform::createImage(MarkerBackup, InitialBackupSide, InitialBackupSide);
}
