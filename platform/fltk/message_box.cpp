// The modal message box: a title, a text and one "OK" button, no icon, centred on the
// screen. FLTK opens the display for it itself, so it also works before any window.
#include "platform/platform.h"

#include <FL/Fl_Widget.H>
#include <FL/fl_ask.H>

#include <string>

namespace platform {

void showMessageBox(std::string_view title, std::string_view text)
{
    fl_message_title(std::string(title).c_str());
    fl_message_icon()->hide();
    fl_message_hotspot(0);
    fl_close = "OK";
    fl_message("%s", std::string(text).c_str());
}

}  // namespace platform
