/*
 * Asks a window to close by pointer, by keyboard, through the window manager or by a message to
 * the window itself; none of these functions reports whether it closed.
 */
#include "close_requests.h"

#include "window_lookup.h"
#include "window_manager_requests.h"
#include "x_input.h"

#include <X11/keysym.h>

void clickCloseButton(Display* display, Window client)
{
    const std::optional<ScreenRect> button = closeButtonArea(display, client);
    // A failed ASSERT_TRUE returns from this function only, so the caller carries on without a
    // click.
    ASSERT_TRUE(button) << "no close button found in the frame";
    movePointer(display, button->x + button->width / 2, button->y + button->height / 2);
    clickButton(display);
}

void pressAltF4(Display* display, Window)
{
    // The window parameter is unused and is there to fit CloseRequest::perform.
    pressKeys(display, {XK_Alt_L, XK_F4});
}

void requestCloseAsPager(Display* display, Window client)
{
    constexpr long AskedByAPager = 2;   // on behalf of the user
    askWindowManager(display, client, "_NET_CLOSE_WINDOW", {CurrentTime, AskedByAPager});
}

void requestCloseAsWindowManager(Display* display, Window client)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = client;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    XSendEvent(display, client, False, NoEventMask, &message);
    XSync(display, False);
}
