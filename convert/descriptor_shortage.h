// Neither Xlib nor libwayland says why a display could not be opened. One cause is the
// command's own, not the display's: every descriptor it may have is taken (its ulimit -n,
// or the system's whole table). This tells that cause apart, so the message can name it.
#pragma once

#include <string>

// "too many open files to connect to `display`" when no descriptor can be had now; empty
// when one can, and the display itself is to blame.
std::string descriptorShortageFor(const std::string& display);
