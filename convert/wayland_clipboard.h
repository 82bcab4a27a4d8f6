// The clipboard of a Wayland desktop without an X display: the text is set through the
// compositor's data-control protocol by a small detached process, which serves it until
// another client sets the clipboard. The X11 copy is in platform/x11/.
#pragma once

#include <string>

// Returns once the keeper holds the text; empty when it went well, else why not.
std::string copyThroughWayland(std::string text);
