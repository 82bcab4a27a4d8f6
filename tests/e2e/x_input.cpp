#include "x_input.h"

#include "x_session.h"

#include <X11/extensions/XTest.h>

#include <ranges>

namespace {

constexpr auto ClickDeliveryTimeout = 10s;

// Our own grab succeeds only when nobody else's is active; it is let go at once.
bool pointerUngrabbed(Display* display)
{
    if (XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime) != GrabSuccess)
        return false;
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return true;
}

}  // namespace

void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

bool clickButton(Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    return waitUntil([&] { return pointerUngrabbed(display); }, ClickDeliveryTimeout);
}

void pressKeys(Display* display, const std::vector<KeySym>& keys)
{
    for (KeySym key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    for (KeySym key : keys | std::views::reverse)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
    XSync(display, False);
}
