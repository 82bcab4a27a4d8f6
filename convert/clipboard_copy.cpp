/*
 * Chooses between Wayland and X for the clipboard, and on X takes the selection and hands it over
 * before closing the connection. Every failure comes back as text, and an empty string means
 * success.
 */
#include "convert/clipboard_copy.h"

#include "convert/command_line.h"
#include "convert/display_opening_failure.h"
#include "convert/wayland_clipboard.h"
#include "platform/x11/clipboard_handover.h"
#include "platform/x11/x_errors.h"

#include <cstdlib>

std::string copyToClipboard(std::string text)
{
    const char* xDisplay = std::getenv("DISPLAY");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    // Wayland is used only when DISPLAY is unset or empty; with both set, X is taken.
    if ((xDisplay == nullptr || *xDisplay == '\0') && waylandDisplay != nullptr && *waylandDisplay != '\0')
        return copyThroughWayland(std::move(text));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        // The name XOpenDisplay tried, which is empty when DISPLAY gives none.
        const char* name = XDisplayName(nullptr);
        if (*name == '\0')
            return "there is no display for the clipboard (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return displayOpeningFailure(std::string("the X display \"") + name + "\"", " for the clipboard");
    }
    platform::installXErrorHandlers(CommandName);
    std::string problem;
    {
        // The inner block destroys the owner, which was given this display, before XCloseDisplay
        // runs.
        platform::SelectionServer owner(display, XInternAtom(display, "CLIPBOARD", False));
        if (owner.take(std::move(text)))
            problem = platform::handOverClipboard(display, owner);
        else
            problem = "the clipboard could not be taken";
    }
    XCloseDisplay(display);
    return problem;
}
