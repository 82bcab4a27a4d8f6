#include "picker/pick.h"

#include "picker/grid_geometry.h"
#include "picker/main_window.h"
#include "picker/tracking.h"

namespace {

constexpr Color24 MarkerRim = makeColor24(0, 0, 0);
constexpr Color24 MarkerDot = makeColor24(255, 255, 255);
constexpr int BackupSide = 2 * MarkerReach + 2;

}  // namespace

// The old marker's block goes back first, so a marker on this very swatch is gone
// before its centre is read.
void markPointedSwatch(PickerState& picker)
{
    drawRaster(picker.paletteImage, picker.markerBackup, picker.markerX - MarkerReach, picker.markerY - MarkerReach);
    picker.markerX = swatchCentre(picker.cellColumn);
    picker.markerY = swatchCentre(picker.cellRow);
    picker.clickedColor = readPixel(picker.paletteImage, picker.markerX, picker.markerY);
    picker.markerBackup = grabBlock(picker.paletteImage, picker.markerX - MarkerReach, picker.markerY - MarkerReach,
                                    BackupSide, BackupSide);
    fillDisc(picker.paletteImage, picker.markerX, picker.markerY, MarkerReach, MarkerRim);
    fillDisc(picker.paletteImage, picker.markerX, picker.markerY, MarkerReach - 1, MarkerDot);
}

// A click beside the palette copies nothing: on a click-to-focus desktop it is often the click
// that raises the window, and it must not wipe what the user just copied.
void handleLeftClick(PickerState& picker)
{
    if (insidePalette(picker.pointerX, picker.pointerY)) {
        markPointedSwatch(picker);
        showReadoutOf(picker, picker.clickedColor);
        copyReadout(picker.currentReadout, picker.choices);
    }
    minimizeIfChosen(picker.choices);
}
