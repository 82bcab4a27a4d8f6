// The face and size of every caption. The fixed boxes were laid out for condensed DejaVu
// Sans at 11 px; where fontconfig has to put a wider face in its place, captions are drawn
// in the largest size of that face at which every caption still fits its box, measured
// on the windows as they are. Nothing is laid out again: boxes keep places and sizes.
#pragma once

class Fl_Window;

namespace platform {

// Names the face; no font is loaded yet. Call once the display is open.
void useLabelFace();

// Measures the captions of `window` in the face fontconfig gives; where one does not fit,
// the size of every caption, in every window and in windows made later, goes down until
// all of this window's fit. Call it where a window first draws: loading fonts costs about
// 14 ms of CPU, which should come after the grid is on the screen, not before it maps.
void fitLabelSize(Fl_Window& window);

}  // namespace platform
