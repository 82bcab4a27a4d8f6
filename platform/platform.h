// The program's only way to the desktop: services, windows, controls, events,
// pointer, images, clipboard, links and the message box, all reached by number.
// No toolkit type crosses this header. Two implementations exist: FLTK/X11 for
// the program and a headless double for the unit tests.
#pragma once

#include "colour/color24.h"

#include <string>
#include <string_view>

namespace platform {

// ---- Services (start-up checks and shutdown)

bool openDisplay();                // false: there is no window system at all
bool checkGraphicsService();       // accelerated rendering and a usable true-colour visual
bool openKeyboardDevice();         // opens the shared input service on first use
bool openMouseDevice();
// A window-sized child area backed by accelerated rendering; nothing is drawn on it.
bool openAcceleratedScreen(int window, int x, int y, int width, int height);
void closeServices();              // frees the screen, the input devices and the display
// SIGINT, SIGTERM or SIGHUP close the main window (the window opened first), disabled or
// not; this names the signal that so ended the run, 0 when none did.
int endingSignal();

// Modal box with a title, a text and one "OK" button; returns once dismissed.
void showMessageBox(std::string_view title, std::string_view text);

// ---- Windows

struct WindowLayout {
    int outerX = 0;                // top-left corner of the frame, title bar included
    int outerY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    std::string_view title;
    bool hasMinimizeMaximize = false;   // false: window menu and close button only
    bool escapeRequestsClose = false;   // Escape raises CloseEvent like the close button
};

bool openWindow(int window, const WindowLayout& layout);   // shown normal and made active
void closeWindow(int window);      // destroys its controls and drops its queued events
void activateWindow(int window);
void disableWindow(int window);    // no mouse, keyboard or close request reaches it
void enableWindow(int window);
void minimizeWindow(int window);

// ---- Controls (one number space across all windows)

enum class ControlKind { Button, OptionButton, Text, StringField, Frame, Link };

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Option buttons created one after another in a window form one exclusive group;
// creating any other kind ends the run. Texts are shown literally.
bool createControl(int window, int control, ControlKind kind, Box box, std::string_view text);
void setControlText(int control, std::string_view text);   // absent control: nothing
void setOptionOn(int control);     // turns every other option of its group off
bool isOptionOn(int control);      // absent control: false
std::string fieldText(int control);

// ---- Events

// Codes a fetch returns. Every other positive code stands for other activity.
inline constexpr int NoEvent = 0;
inline constexpr int LeftClickEvent = 1;
inline constexpr int ControlEvent = 2;
inline constexpr int CloseEvent = 3;

int waitEvent();                   // blocks until something concerns our windows
int pollEvent();                   // never blocks; NoEvent when nothing is pending
int eventWindow();                 // of the last non-zero fetch
int eventControl();                // of the last non-zero fetch that named a control

// ---- Pointer

struct Point {
    int x = 0;
    int y = 0;
};

Point pointerInClient(int window); // now, in client coordinates; (-1, -1) outside it
Point pointerOnScreen();

// ---- Images (exact 8-bit RGB buffers owned by this layer)
// Calls on a number with no image do nothing; reading one gives black.

bool createImage(int image, int width, int height);    // every pixel black; replaces any old one
void freeImage(int image);
void beginDrawing(int image);
void endDrawing(int image);        // changes reach the window at the next paint
void fillBox(int image, int x, int y, int width, int height, Color24 color);  // clipped
void fillDisc(int image, int centreX, int centreY, int radius, Color24 color); // radius 2 or 3
Color24 readPixel(int image, int x, int y);            // exactly as drawn
void drawImage(int targetImage, int sourceImage, int x, int y);                // clipped
// Replaces `image` (or creates it) by a copy of the width x height block of `sourceImage`
// with top-left (x, y); parts outside the source are black. False when it cannot.
bool grabBlock(int image, int sourceImage, int x, int y, int width, int height);
void paintImage(int window, int image, int x, int y);  // pixel for pixel, no scaling

// ---- Clipboard

// Makes `text` (UTF-8) the clipboard's only content. False when the clipboard
// could not be taken; the text then never reached it.
bool putClipboardText(std::string_view text);

// ---- Links

// Hands an address to the desktop's default handler and returns at once.
void openLink(std::string_view address);

}  // namespace platform
