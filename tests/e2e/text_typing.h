// Types text into whatever has the keyboard focus, key by key through XTest, holding Shift
// for the characters the server's keymap puts on the shifted level. Printable ASCII only;
// nothing here waits for the program to take the keys in.
#pragma once

#include <X11/Xlib.h>

#include <string_view>

// False, with nothing typed, when a character has no key on the server's keymap.
bool typeText(Display* display, std::string_view text);
