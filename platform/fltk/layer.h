// How the files of the FLTK/X11 layer reach each other: the open windows, the event
// queue, the controls, the painted images and the accelerated screen. Only this layer
// includes it; the program sees platform.h alone.
#pragma once

#include "platform/platform.h"

#include <X11/Xlib.h>

#include <optional>
#include <string_view>
#include <vector>

class Fl_Window;
class TopWindow;

namespace platform {

// ---- Windows (windows.cpp)
TopWindow* topWindow(int window);             // nullptr when that window is not open
int windowNumberOfXid(Window xid);            // -1 for a window that is not one of ours
int firstOpenedWindow();                      // the open window opened first; -1 when none is
void closeAllWindows();

// ---- Events (events.cpp)
void startEventCapture();
// Queues `code` for `window`, after the entry of the message whose handling raised it and
// with the pointer position that window's newest message gave. `control` 0 names no
// control; `text` is what a field holds now.
void raiseEvent(int code, int window, int control = 0, std::string_view text = {});
void dropEventsOf(int window);

// ---- Controls (controls.cpp)
void forgetControlsOf(int window);            // the widgets go with their window

// ---- Paint (paint.cpp)
// Copies the pixels last painted into `window` again onto the window's current drawable
// and returns the area they cover; nothing when nothing was painted there yet.
std::optional<Box> repaintLastPixels(int window);
void forgetPaintOf(int window);            // frees the window's server-side copy
void freePaintCopies();

// ---- Text drawing (text_drawing.cpp)
// Draws `text` as fl_draw(text, x, y) does, in fl_font() and fl_color() within the clip,
// but into our windows through a drawing kept for each window.
void drawString(std::string_view text, int x, int y);
void forgetTextDrawingOf(int window);          // before its X window goes

// ---- Pixel upload (pixel_upload.cpp)
// Puts the pixels into the pixmap (of their size) at its top-left corner, exactly on a
// true-colour screen.
void uploadPixels(Pixmap pixmap, const PixelsView& pixels);

// ---- Accelerated screen (accelerated_screen.cpp)
void closeAcceleratedScreenOf(int window);

// ---- Window icons (window_icons.cpp)
// Publishes the icons of a shown window as _NET_WM_ICON. Making and publishing a 256-pixel
// image costs more than showing the window, so each window does it with its first
// drawing, once its picture is on the screen (top_window.cpp).
void publishWindowIcons(Window xid, const std::vector<WindowIcon>& icons);

// ---- Input devices (input_devices.cpp)
void closeInputDevices();

// ---- End signals (end_signals.cpp)
// From here on SIGINT, SIGTERM and SIGHUP ask the window opened first to close.
void watchEndSignals();
// Where no pipe could be had to wake the toolkit, an end signal only interrupts its wait:
// called after each wait, this raises the close the pipe would have.
void closeOnUnheardEndSignal();
void endSequenceBegins();                     // from now on such a signal ends the process at once

}  // namespace platform
