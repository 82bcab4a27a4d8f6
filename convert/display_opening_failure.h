// The message for a display that could not be opened. Neither Xlib nor libwayland says why;
// one cause is the command's own, not the display's: every descriptor it may have is taken
// (its ulimit -n, or the system's whole table). That cause is told apart and named.
#pragma once

#include <string>
#include <string_view>

// For `display` such as `the X display ":1"`: "too many open files to connect to" it when no
// descriptor can be had now, else that it "cannot be opened", then `purpose`.
std::string displayOpeningFailure(const std::string& display, std::string_view purpose = "");
