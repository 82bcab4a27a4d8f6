// Where this layer reaches past FLTK's public interface: the Xft font FLTK chose, drawing
// a widget outside FLTK's draw cycle, a key read as another one, a window resized behind
// FLTK and the display FLTK forgets to forget. Each rests on how FLTK 1.3 works inside, so
// another FLTK version must fail to compile here rather than silently behave otherwise.
#pragma once

#include <FL/Enumerations.H>

static_assert(FL_MAJOR_VERSION == 1 && FL_MINOR_VERSION == 3,
              "fltk_internals.cpp rests on FLTK 1.3's internals: check each of them against this version");

class Fl_Widget;
class Fl_Window;
struct _XftFont;

namespace platform {

// The Xft font fl_font() last chose; nullptr before it chose one.
_XftFont* chosenXftFont();

// Draws `widget` into its shown window now rather than at the next flush.
void drawNow(Fl_Widget& widget);

// While it lives, FLTK reads the key of the event in hand as `key`.
class KeyReadAs {
public:
    explicit KeyReadAs(int key);
    ~KeyReadAs();
    KeyReadAs(const KeyReadAs&) = delete;
    KeyReadAs& operator=(const KeyReadAs&) = delete;

private:
    int pressed_;
};

// Gives the shown window's X window this client size without FLTK, whose own resizing
// would pin its size hints to the new size.
void resizeBehindFltk(Fl_Window& window, int width, int height);

// After fl_close_display(): FLTK leaves fl_display pointing at the closed connection.
void forgetClosedDisplay();

}  // namespace platform
