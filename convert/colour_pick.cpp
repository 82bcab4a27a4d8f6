/*
 * Routes a request by the kind of session, which is worked out anew from the environment on each
 * call. A click pick has a way for both kinds; a position read ends as a Failed result on Wayland.
 */
#include "convert/colour_pick.h"

#include "convert/portal_pick.h"
#include "convert/screen_pick.h"

#include <cstdlib>
#include <string_view>

namespace {

bool isWaylandSession()
{
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* sessionType = std::getenv("XDG_SESSION_TYPE");
    // Either sign is enough, and DISPLAY is not consulted, since XWayland sets it too.
    return (waylandDisplay != nullptr && *waylandDisplay != '\0') ||
           (sessionType != nullptr && std::string_view(sessionType) == "wayland");
}

}  // namespace

PickResult pickColour(const SignalWatch& signals)
{
    return isWaylandSession() ? pickThroughPortal(signals) : pickFromScreen(signals);
}

PickResult readColourAt(int x, int y)
{
    // XWayland's root window shows no native Wayland window: the pixel read would be wrong.
    if (isWaylandSession())
        return {PickResult::Outcome::Failed, 0,
                "--at reads the screen through X11, which a Wayland session does not show; pick with a click instead"};
    return readFromScreenAt(x, y);
}
