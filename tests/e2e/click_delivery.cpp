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
