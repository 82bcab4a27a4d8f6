#include "convert/clipboard_copy.h"

#include "platform/x11/clipboard_handover.h"

std::string copyToClipboard(const std::string& text)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = XDisplayName(nullptr);
        return *name == '\0' ? "there is no X display for the clipboard (DISPLAY is not set)"
                             : std::string("the X display \"") + name + "\" cannot be opened for the clipboard";
    }
    std::string problem;
    {
        platform::SelectionServer owner(display, XInternAtom(display, "CLIPBOARD", False));
        if (owner.take(text))
            platform::handOverClipboard(display, owner);
        else
            problem = "the clipboard could not be taken";
    }
    XCloseDisplay(display);
    return problem;
}
