#include "picker/tracking.h"

#include "app/handles.h"
#include "colour/readout_labels.h"
#include "picker/grid_geometry.h"
#include "platform/platform.h"

// Over the marker the colour of the last pass is kept, so the marker's own
// black and white never reach the readout.
static Color24 colourUnderPointer(const PickerState& picker)
{
    if (!insidePalette(picker.pointerX, picker.pointerY))
        return 0;
    if (inHoldSquare(picker.pointerX, picker.pointerY, picker.markerX, picker.markerY))
        return picker.heldColor;
    return platform::readPixel(PaletteImage, picker.pointerX, picker.pointerY);
}

void trackPointer(PickerState& picker)
{
    platform::paintImage(MainWindow, PaletteImage, 0, 0);
    const platform::Point pointer = platform::pointerInClient(MainWindow);
    picker.pointerX = pointer.x;
    picker.pointerY = pointer.y;
    picker.cellColumn = cellIndex(pointer.x, picker.cellColumn);
    picker.cellRow = cellIndex(pointer.y, picker.cellRow);
    picker.readoutColor = colourUnderPointer(picker);
    picker.currentReadout = computeReadout(picker.readoutColor);
    showReadout(picker.currentReadout);
    picker.heldColor = picker.readoutColor;
}
