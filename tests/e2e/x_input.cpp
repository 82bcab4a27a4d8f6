#include "x_input.h"

#include "click_delivery.h"
#include "x_session.h"

#include <X11/extensions/XTest.h>

#include <ranges>

namespace {

constexpr auto ClickDeliveryTimeout = 10s;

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
    return waitForClickDelivery(display, ClickDeliveryTimeout);
}

void pressKeys(Display* display, const std::vector<KeySym>& keys)
{
    for (KeySym key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    for (KeySym key : keys | std::views::reverse)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
    XSync(display, False);
}
