#include "picker/tracking.h"

#include "picker/grid_geometry.h"
#include "picker/main_window.h"

// Over the marker the colour of the last pass is kept, so the marker's own
// black and white never reach the readout.
static Color24 colourUnderPointer(const PickerState& picker)
{
    if (!insidePalette(picker.pointerX, picker.pointerY))
        return 0;
    if (inHoldSquare(picker.pointerX, picker.pointerY, picker.markerX, picker.markerY))
        return picker.heldColor;
    return readPixel(picker.paletteImage, picker.pointerX, picker.pointerY);
}

// A message of the main window says where the pointer was when it was sent: a click is
// resolved where the button went up, not where the pointer has gone since.
static platform::Point pointerOf(const platform::Event& event)
{
    if (event.window == MainWindow && event.pointer)
        return *event.pointer;
    return platform::pointerInClient(MainWindow);
}

void followPointer(PickerState& picker, platform::Point pointer)
{
    picker.pointerX = pointer.x;
    picker.pointerY = pointer.y;
    picker.cellColumn = cellIndex(pointer.x, picker.cellColumn);
    picker.cellRow = cellIndex(pointer.y, picker.cellRow);
    picker.readoutColor = colourUnderPointer(picker);
    picker.currentReadout = computeReadout(picker.readoutColor);
    picker.heldColor = picker.readoutColor;
}

void trackPointer(PickerState& picker, const platform::Event& event)
{
    paintPalette(picker.paletteImage);
    followPointer(picker, pointerOf(event));
    showReadout(picker.currentReadout);
}
