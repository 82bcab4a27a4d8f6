// The program's only way to the desktop: services, windows, controls, events,
// pointer, painting, clipboard, links and the message box, windows and controls
// reached by number. No toolkit type crosses this header, and it knows nothing of
// the program: pixels and icons come in as plain data the caller owns. Two
// implementations exist: FLTK/X11 for the program and a headless double for the tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// ---- Services (start-up checks and shutdown)

bool openDisplay();                // false: there is no window system at all
bool checkGraphicsService();       // accelerated rendering and a usable true-colour visual
bool checkKeyboard();              // a master keyboard the input extension reports and can read
bool checkMouse();                 // a master pointer the input extension reports
// A child area of the window, of the given size, backed by accelerated rendering; nothing is
// drawn on it.
bool openAcceleratedScreen(int window, int x, int y, int width, int height);
void closeServices();              // frees the screen, the input devices and the display
// SIGINT, SIGTERM or SIGHUP close the main window (the window opened first), disabled or
// not; this names the signal that so ended the run, 0 when none did.
int endingSignal();

// Modal box with a title, a text and one "OK" button; returns once dismissed.
void showMessageBox(std::string_view title, std::string_view text);

// ---- Windows

// A square image with straight alpha, 4 bytes a pixel, row after row.
struct WindowIcon {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// Window icons taken over from any container of square {size, rgba} images.
template <class SquareImages>
std::vector<WindowIcon> windowIconsOf(SquareImages images)
{
    std::vector<WindowIcon> icons;
    for (auto& image : images)
        icons.push_back({image.size, std::move(image.rgba)});
    return icons;
}

struct WindowLayout {
    int outerX = 0;                // top-left corner of the frame, title bar included
    int outerY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    std::string_view title;
    bool hasMinimizeMaximize = false;   // false: window menu and close button only
    bool escapeRequestsClose = false;   // Escape raises CloseEvent like the close button
    // Draws the window's icons. Called once the window has drawn its contents the first
    // time, so that making and publishing them delays neither the window nor its picture.
    std::vector<WindowIcon> (*drawIcons)() = nullptr;
    // An open window this one is a modal dialog of: kept above it, never minimised on its
    // own, and while the owner is disabled whatever reaches the owner brings the dialog up.
    int owner = -1;
};

// Shown normal and made active. False, changing nothing, when that window is open already.
bool openWindow(int window, const WindowLayout& layout);
bool isWindowOpen(int window);
void closeWindow(int window);      // destroys its controls and drops its queued events; closed: nothing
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

// A control as a window's layout table lists it, in creation order.
struct ControlRow {
    int number;
    ControlKind kind;
    Box box;                 // in the window's client area
    std::string_view text;   // runs of spaces and trailing spaces belong to the text
};

// Option buttons created one after another in a window form one exclusive group;
// creating any other kind ends the run. Texts are shown literally.
bool createControl(int window, int control, ControlKind kind, Box box, std::string_view text);
void setControlText(int control, std::string_view text);   // absent control: nothing
void setOptionOn(int control);     // turns every other option of its group off
bool isOptionOn(int control);      // absent control: false
std::string fieldText(int control);
// The most bytes a string field holds: far beyond any one-line template, and small enough
// that a key pressed in a full field still shows within about a tenth of a second. A paste
// that would make the text longer is refused whole (a template cut short would copy a text
// the user never wrote); typing stops there.
inline constexpr int MostFieldBytes = 8 << 20;

// ---- Pointer

struct Point {
    int x = 0;
    int y = 0;
};

Point pointerInClient(int window); // now, in client coordinates; (-1, -1) outside it (a round trip)
Point pointerOnScreen();

// ---- Events

// Codes a fetch returns.
inline constexpr int NoEvent = 0;
inline constexpr int LeftClickEvent = 1;
inline constexpr int ControlEvent = 2;
inline constexpr int CloseEvent = 3;
// Anything else that happened in one of our windows: pointer motion, exposure, focus, and
// input a window disabled under a modal dialog did not take.
inline constexpr int ActivityEvent = 4;

struct Event {
    int code = NoEvent;
    int window = -1;               // the window it concerns; -1 with NoEvent
    int control = 0;               // the control a ControlEvent names; 0 otherwise
    // Where the pointer was when the message was sent, in the client coordinates of
    // `window` and (-1, -1) outside them; empty when the message does not say.
    std::optional<Point> pointer;
    // After this message `window` cannot tell where the pointer is in it: the pointer left
    // it, or the window moved or changed under a pointer that may not have moved. Until
    // the next message with a position, no motion of the pointer is a message of `window`.
    bool pointerLost = false;
    // What a ControlEvent of a string field says the field holds now; empty otherwise. An
    // option button's event says that option is now the one chosen in its group.
    std::string text = {};
};

Event waitEvent();                 // blocks until something concerns our windows
Event pollEvent();                 // never blocks; code NoEvent when nothing is pending

// ---- Painting

// Pixels the caller owns: 3 bytes a pixel (red, green, blue), row after row. `revision`
// changes whenever the pixels do, so the layer may keep a copy of them near the screen.
struct PixelsView {
    int width = 0;
    int height = 0;
    const std::uint8_t* rgb = nullptr;
    std::uint64_t revision = 0;
};

// Puts the pixels into the window's client area with their top-left corner at (x, y),
// pixel for pixel, clipped to the window. Pixels the window shows already (same revision,
// same place) are not copied again; where the server lost the window's contents (expose,
// map, un-minimise) the layer puts them back itself. So the screen always shows what a
// copy at every call would, at no cost while nothing changes.
void paintPixels(int window, const PixelsView& pixels, int x, int y);

// ---- Clipboard

// Makes `text` (UTF-8) the clipboard's only content. False when the clipboard
// could not be taken; the text then never reached it.
bool putClipboardText(std::string_view text);

// ---- Links

// Hands an address to the desktop's default handler and returns at once.
void openLink(std::string_view address);

}  // namespace platform
