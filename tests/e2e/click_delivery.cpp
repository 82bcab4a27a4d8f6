#include "click_delivery.h"

#include "x_session.h"

bool waitForClickDelivery(Display* display, std::chrono::milliseconds timeout)
{
    // Our own grab succeeds only when nobody else's is active; it is let go at once.
    return waitUntil(
        [&] {
            if (XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                             CurrentTime) != GrabSuccess)
                return false;
            XUngrabPointer(display, CurrentTime);
            XSync(display, False);
            return true;
        },
        timeout);
}

bool waitForInputGrab(Display* display, std::chrono::milliseconds timeout)
{
    const Window root = DefaultRootWindow(display);
    // A probe grab that succeeds is let go at once. One that comes between the other
    // client's two grabs only makes it try again, as an eyedropper does when refused.
    return waitUntil(
        [&] {
            if (XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
                GrabSuccess) {
                XUngrabPointer(display, CurrentTime);
                XSync(display, False);
                return false;
            }
            if (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
                XUngrabKeyboard(display, CurrentTime);
                XSync(display, False);
                return false;
            }
            return true;
        },
        timeout);
}
