// The eyedropper on a Wayland desktop, where an X11 grab would read every native window as
// black: asks the desktop portal (org.freedesktop.portal.Screenshot.PickColor, on the session
// bus through sd-bus) and waits for the Response of its Request object. No X11 here.
#pragma once

#include "convert/pick_result.h"
#include "convert/signal_watch.h"

PickResult pickThroughPortal(const SignalWatch& signals);
