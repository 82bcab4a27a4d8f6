#include "convert/clipboard_copy.h"

#include "convert/command_line.h"
#include "platform/x11/clipboard_handover.h"
#include "platform/x11/x_errors.h"

std::string copyToClipboard(std::string text)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = XDisplayName(nullptr);
        return *name == '\0' ? "there is no X display for the clipboard (DISPLAY is not set)"
                             : std::string("the X display \"") + name + "\" cannot be opened for the clipboard";
    }
    platform::installXErrorHandlers(CommandName);
    std::string problem;
    {
        platform::SelectionServer owner(display, XInternAtom(display, "CLIPBOARD", False));
        if (owner.take(std::move(text)))
            problem = platform::handOverClipboard(display, owner);
        else
            problem = "the clipboard could not be taken";
    }
    XCloseDisplay(display);
    return problem;
}
