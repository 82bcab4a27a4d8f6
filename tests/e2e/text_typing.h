// Types text into whatever has the keyboard focus, key by key through XTest, holding Shift
// for the characters the server's keymap puts on the shifted level; and waits until a click
// can no longer be overtaken by keys typed after it. Printable ASCII only; nothing here
// waits for the program to take the keys in.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string_view>

// Waits until no client holds the pointer grabbed. The window manager freezes a click on a
// client in a grab of its own until it has focused the client, while keys go on flowing:
// typed right after the click, they would reach the program before the click does.
bool waitForPointerRelease(Display* display, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// False, with nothing typed, when a character has no key on the server's keymap.
bool typeText(Display* display, std::string_view text);
