/*
 * Fakes input through XTest and ends each call with XSync, so the server has processed the events
 * before the caller goes on. Only clickButton waits longer, until the click has been let through;
 * pressButton and releaseButton leave the button's state to the caller, who must pair them.
 */
#include "x_input.h"

#include "click_delivery.h"
#include "x_session.h"

#include <X11/extensions/XTest.h>

#include <ranges>

namespace {

constexpr auto ClickDeliveryTimeout = 10s;

}  // namespace

std::ostream& operator<<(std::ostream& out, const ScreenPoint& point)
{
    return out << '(' << point.x << ", " << point.y << ')';
}

void movePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

void movePointerAlong(Display* display, const std::vector<ScreenPoint>& points)
{
    // No sync between the points, which would add a round trip to each and thin out the motion.
    for (const ScreenPoint& point : points)
        XTestFakeMotionEvent(display, DefaultScreen(display), point.x, point.y, CurrentTime);
    XSync(display, False);
}

bool clickButton(Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    return waitForClickDelivery(display, ClickDeliveryTimeout);
}

void pressButton(Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XSync(display, False);
}

void releaseButton(Display* display, unsigned button)
{
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void pressKeys(Display* display, const std::vector<KeySym>& keys)
{
    for (KeySym key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    // Modifiers listed first are let go last: for Alt+F4, F4 goes up while Alt is still down.
    for (KeySym key : keys | std::views::reverse)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
    XSync(display, False);
}
