#include "picker/tracking.h"

#include "picker/grid_geometry.h"
#include "picker/main_window.h"

// Over the marker the readout shows what the marker hides, read from the block saved
// under it: the marked swatch, wherever the pointer came from, and never the marker's
// own black and white.
static Color24 colourUnderPointer(const PickerState& picker)
{
    if (!insidePalette(picker.pointerX, picker.pointerY))
        return 0;
    if (inHoldSquare(picker.pointerX, picker.pointerY, picker.markerX, picker.markerY))
        return readPixel(picker.markerBackup, picker.pointerX - (picker.markerX - MarkerReach),
                         picker.pointerY - (picker.markerY - MarkerReach));
    return readPixel(picker.paletteImage, picker.pointerX, picker.pointerY);
}

// A message of the main window says where the pointer was when it was sent: a click is
// resolved where the button went up, not where the pointer has gone since. Until the
// window loses track of the pointer (it leaves, or the window moves), a pass whose
// message says nothing of it finds it where the last one put it, as any move since is a
// message still to come. The server is asked (a round trip) only where no message tells:
// before the first one, after the window lost track, and for the info window's messages.
// An answer outside the window stands in the same way: the pointer can only come in
// with a message of ours (it enters, or the window moves or appears under it).
static platform::Point pointerOf(PickerState& picker, const platform::Event& event)
{
    const bool ofMainWindow = event.window == MainWindow;
    if (ofMainWindow && event.pointer) {
        picker.pointerFollowed = !event.pointerLost;
        return *event.pointer;
    }
    const bool movesNothing = event.code == platform::NoEvent || (ofMainWindow && !event.pointerLost);
    if (movesNothing && picker.pointerFollowed)
        return {picker.pointerX, picker.pointerY};
    const platform::Point asked = platform::pointerInClient(MainWindow);
    picker.pointerFollowed = asked.x < 0;
    return asked;
}

void followPointer(PickerState& picker, platform::Point pointer)
{
    picker.pointerX = pointer.x;
    picker.pointerY = pointer.y;
    picker.cellColumn = cellIndex(pointer.x, picker.cellColumn);
    picker.cellRow = cellIndex(pointer.y, picker.cellRow);
    picker.readoutColor = colourUnderPointer(picker);
}

// Most motions at a mouse's pace stay on one swatch: its values are on the labels already.
void showReadoutOf(PickerState& picker, Color24 colour)
{
    if (picker.shownColor == colour)
        return;
    picker.currentReadout = computeReadout(colour);
    showReadout(picker.currentReadout);
    picker.shownColor = colour;
}

// The pass after each message mostly finds the pointer where the last pass left it, over
// the same image: following it again would compute and show the readout already shown.
void trackPointer(PickerState& picker, const platform::Event& event)
{
    paintPalette(picker.paletteImage);
    const platform::Point pointer = pointerOf(picker, event);
    const bool followedAlready = picker.followedRevision == picker.paletteImage.revision &&
                                 pointer.x == picker.pointerX && pointer.y == picker.pointerY;
    if (followedAlready)
        return;
    followPointer(picker, pointer);
    showReadoutOf(picker, picker.readoutColor);
    picker.followedRevision = picker.paletteImage.revision;
}
