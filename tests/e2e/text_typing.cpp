/*
 * Turns text into synthetic key presses. Every character is resolved to a key and Shift state
 * before the first event goes out, so an untypable one cannot leave half a text behind; the
 * strokes then follow as press and release, with Shift around them where needed.
 */
#include "text_typing.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <optional>
#include <vector>

namespace {

struct Keystroke {
    KeyCode key = 0;
    bool shifted = false;
};

// Printable ASCII characters are their own keysyms.
std::optional<Keystroke> keystrokeFor(Display* display, char character)
{
    // Without the cast a char above 127 could turn negative and widen into a huge keysym.
    const KeySym wanted = static_cast<unsigned char>(character);
    const KeyCode key = XKeysymToKeycode(display, wanted);
    if (key == 0)
        return std::nullopt;
    // The keycode may carry the keysym on some other level or group, so only the first group's
    // plain and shifted levels count.
    if (XkbKeycodeToKeysym(display, key, 0, 0) == wanted)
        return Keystroke{key, false};
    if (XkbKeycodeToKeysym(display, key, 0, 1) == wanted)
        return Keystroke{key, true};
    return std::nullopt;
}

void sendKey(Display* display, KeyCode key, bool down)
{
    XTestFakeKeyEvent(display, key, down ? True : False, CurrentTime);
}

}  // namespace

bool typeText(Display* display, std::string_view text)
{
    std::vector<Keystroke> strokes;
    for (char character : text) {
        const std::optional<Keystroke> stroke = keystrokeFor(display, character);
        if (!stroke)
            return false;
        strokes.push_back(*stroke);
    }
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (const Keystroke& stroke : strokes) {
        if (stroke.shifted)
            sendKey(display, shift, true);
        sendKey(display, stroke.key, true);
        sendKey(display, stroke.key, false);
        if (stroke.shifted)
            sendKey(display, shift, false);
    }
    // Sends the queued events and waits until the server has processed them.
    XSync(display, False);
    return true;
}
