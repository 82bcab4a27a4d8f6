// The face and size of every caption. The fixed boxes were laid out for condensed DejaVu
// Sans at 11 px; where fontconfig has to put a wider face in its place, captions are drawn
// in the largest size of that face at which the tightest of them still fit their boxes.
// It does not lay anything out again: boxes keep their places and sizes.
#pragma once

class Fl_Window;

namespace platform {

// Names the face; no font is loaded yet. Call once the display is open.
void useLabelFace();

// The first call measures the tightest captions in the face fontconfig gives and sets the
// size of every caption in `window` and in windows made later; later calls do nothing.
// Call it where a window first draws: loading fonts costs about 14 ms of CPU, which should
// come after the grid is on the screen, not before the window maps.
void fitLabelSize(Fl_Window& window);

}  // namespace platform
