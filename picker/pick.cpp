#include "picker/pick.h"

#include "app/handles.h"
#include "colour/copy.h"
#include "colour/readout_labels.h"
#include "picker/grid_geometry.h"
#include "platform/platform.h"

namespace {

constexpr Color24 MarkerRim = makeColor24(0, 0, 0);
constexpr Color24 MarkerDot = makeColor24(255, 255, 255);
constexpr int MarkerReach = 3;                 // pixels from the centre to the rim
constexpr int BackupSide = 2 * MarkerReach + 2;

// The old marker's block goes back first, so a marker on this very swatch is gone
// before its centre is read.
void markPointedSwatch(PickerState& picker)
{
    platform::beginDrawing(PaletteImage);
    platform::drawImage(PaletteImage, MarkerBackup, picker.markerX - MarkerReach, picker.markerY - MarkerReach);
    picker.markerX = swatchCentre(picker.cellColumn);
    picker.markerY = swatchCentre(picker.cellRow);
    picker.clickedColor = platform::readPixel(PaletteImage, picker.markerX, picker.markerY);
    platform::grabBlock(MarkerBackup, PaletteImage, picker.markerX - MarkerReach, picker.markerY - MarkerReach,
                        BackupSide, BackupSide);
    platform::fillDisc(PaletteImage, picker.markerX, picker.markerY, 3, MarkerRim);
    platform::fillDisc(PaletteImage, picker.markerX, picker.markerY, 2, MarkerDot);
    platform::endDrawing(PaletteImage);
    picker.currentReadout = computeReadout(picker.clickedColor);
    showReadout(picker.currentReadout);
}

}  // namespace

void handleLeftClick(PickerState& picker)
{
    if (insidePalette(picker.pointerX, picker.pointerY))
        markPointedSwatch(picker);
    copyReadout(picker.currentReadout);
    if (platform::isOptionOn(MinimizeOption))
        platform::minimizeWindow(MainWindow);
}
