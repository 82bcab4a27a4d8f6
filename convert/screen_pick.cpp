#include "convert/screen_pick.h"

#include "convert/command_line.h"
#include "convert/display_opening_failure.h"
#include "convert/screen_colour.h"
#include "platform/x11/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <chrono>
#include <poll.h>
#include <string>

namespace {

// A program started from a key binding runs while the window manager still holds the
// keyboard or pointer; the grab is retried for this long before giving up.
constexpr auto GrabPatience = std::chrono::seconds(1);
constexpr int GrabRetryMilliseconds = 20;

constexpr unsigned LeftButton = Button1;
constexpr unsigned RightButton = Button3;

struct Grab {
    int pointer = GrabSuccess;
    int keyboard = GrabSuccess;
    bool held() const { return pointer == GrabSuccess && keyboard == GrabSuccess; }
};

std::string grabRefusal(const Grab& grab)
{
    const bool pointer = grab.pointer != GrabSuccess;
    const int status = pointer ? grab.pointer : grab.keyboard;
    const std::string device = pointer ? "pointer" : "keyboard";
    if (status == AlreadyGrabbed)
        return "the X server refused the grab: another program holds the " + device;
    if (status == GrabFrozen)
        return "the X server refused the grab: the " + device + " is frozen by another program's grab";
    return "the X server refused to grab the " + device;
}

// Waits up to `milliseconds` for the X connection or a signal; false when a signal came.
bool waitForEvents(Display* display, const SignalWatch& signals, int milliseconds)
{
    pollfd watched[] = {{ConnectionNumber(display), POLLIN, 0}, {signals.descriptor(), POLLIN, 0}};
    poll(watched, signals.descriptor() >= 0 ? 2 : 1, milliseconds);
    return signals.received() == 0;
}

Grab grabPointerAndKeyboard(Display* display, Window root, Cursor crosshair, const SignalWatch& signals)
{
    const auto deadline = std::chrono::steady_clock::now() + GrabPatience;
    for (;;) {
        Grab grab;
        grab.pointer = XGrabPointer(display, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                                    GrabModeAsync, None, crosshair, CurrentTime);
        if (grab.pointer == GrabSuccess) {
            grab.keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            if (grab.keyboard == GrabSuccess)
                return grab;
            XUngrabPointer(display, CurrentTime);
            XFlush(display);
        }
        if (std::chrono::steady_clock::now() >= deadline || !waitForEvents(display, signals, GrabRetryMilliseconds))
            return grab;
    }
}

int screenOfRoot(Display* display, Window root)
{
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        if (RootWindow(display, screen) == root)
            return screen;
    return DefaultScreen(display);
}

// The pixel as the X server says it shows it: its colormap entry, whatever the visual. On a
// 16-bit screen that is the server's own widening of the 5-6-5 word (pixel 0x0003 answers
// 0,0,24), which is also what the display libraries and ffmpeg make of it.
std::optional<Color24> readScreenPixel(Display* display, Window root, int x, int y)
{
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    XColor entry{};
    entry.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(display, DefaultColormap(display, screenOfRoot(display, root)), &entry);
    return colourOf16BitChannels(entry.red, entry.green, entry.blue);
}

std::string placeOf(int x, int y) { return "pixel " + std::to_string(x) + "," + std::to_string(y); }

struct Click {
    unsigned button = 0;
    Window root = None;
    int x = 0;
    int y = 0;
};

// The press that decides the pick, then the release of the same button, so that no stray
// release reaches the window under the pointer once the grab is gone. Nothing on a signal.
std::optional<Click> awaitDecision(Display* display, const SignalWatch& signals)
{
    std::optional<Click> decision;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ButtonPress && !decision &&
                (event.xbutton.button == LeftButton || event.xbutton.button == RightButton))
                decision = Click{event.xbutton.button, event.xbutton.root, event.xbutton.x_root, event.xbutton.y_root};
            else if (event.type == ButtonRelease && decision && event.xbutton.button == decision->button)
                return decision;
            else if (event.type == KeyPress && !decision && XLookupKeysym(&event.xkey, 0) == XK_Escape)
                return Click{};
        }
        if (!waitForEvents(display, signals, -1))
            return std::nullopt;
    }
}

PickResult pickOnDisplay(Display* display, const SignalWatch& signals)
{
    const Window root = DefaultRootWindow(display);
    const Cursor crosshair = XCreateFontCursor(display, XC_crosshair);
    const Grab grab = grabPointerAndKeyboard(display, root, crosshair, signals);
    PickResult result;
    if (signals.received() != 0) {
        result.outcome = PickResult::Outcome::Interrupted;
    } else if (!grab.held()) {
        result.detail = grabRefusal(grab);
    } else if (const std::optional<Click> click = awaitDecision(display, signals); !click) {
        result.outcome = PickResult::Outcome::Interrupted;
    } else if (click->button != LeftButton) {
        result.outcome = PickResult::Outcome::Cancelled;
    } else if (const std::optional<Color24> colour = readScreenPixel(display, click->root, click->x, click->y)) {
        result = {PickResult::Outcome::Picked, *colour, placeOf(click->x, click->y)};
    } else {
        result.detail = "the screen could not be read";
    }
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XFreeCursor(display, crosshair);
    XSync(display, False);
    return result;
}

PickResult readOnDisplay(Display* display, int x, int y)
{
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    if (x >= width || y >= height)
        return {PickResult::Outcome::Failed, 0,
                std::to_string(x) + "," + std::to_string(y) + " is off the screen, which is " + std::to_string(width) +
                    "x" + std::to_string(height) + " pixels"};
    if (const std::optional<Color24> colour = readScreenPixel(display, RootWindow(display, screen), x, y))
        return {PickResult::Outcome::Picked, *colour, placeOf(x, y)};
    return {PickResult::Outcome::Failed, 0, "the screen could not be read"};
}

// `pick` runs on the opened display; a display that cannot be opened fails the pick.
template <typename Pick>
PickResult onDisplay(Pick&& pick)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = XDisplayName(nullptr);
        if (*name == '\0')
            return {PickResult::Outcome::Failed, 0, "there is no X display to pick from (DISPLAY is not set)"};
        return {PickResult::Outcome::Failed, 0, displayOpeningFailure(std::string("the X display \"") + name + "\"")};
    }
    platform::installXErrorHandlers(CommandName);
    const PickResult result = pick(display);
    XCloseDisplay(display);
    return result;
}

}  // namespace

PickResult pickFromScreen(const SignalWatch& signals)
{
    return onDisplay([&](Display* display) { return pickOnDisplay(display, signals); });
}

PickResult readFromScreenAt(int x, int y)
{
    return onDisplay([&](Display* display) { return readOnDisplay(display, x, y); });
}
