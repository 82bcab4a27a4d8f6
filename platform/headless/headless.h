// Test controls of the headless platform double: script what the desktop does
// (events, pointer, failures, user actions on controls) and look at what the
// program did to it (windows, controls, clipboard, links, message boxes).
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace headless {

enum class Failure { Display, Graphics, Keyboard, Mouse, MainWindow, InfoWindow, Screen, Clipboard };

// One fetch result. A NoEvent entry is a moment with nothing pending: a poll returns 0
// for it, a wait skips over it. `pointer` moves the pointer (client coordinates of the
// main window) just as the entry is fetched; `carried` is the position the message
// itself says the pointer was at, and `pointerLost` that the window lost track of it.
struct ScriptedEvent {
    int code = platform::NoEvent;
    int window = 0;
    int control = 0;
    std::optional<platform::Point> pointer = std::nullopt;
    std::optional<platform::Point> carried = std::nullopt;
    bool pointerLost = false;
    bool fromThePlatform = false;  // not the user's input: reaches a disabled window too
    std::string text = {};         // what a field's ControlEvent says it holds
};

struct WindowRecord {
    bool open = false;
    platform::WindowLayout layout;
    std::string title;
    bool disabled = false;
    int minimizeCount = 0;
    int activateCount = 0;
};

struct ControlRecord {
    int window = 0;
    platform::ControlKind kind = platform::ControlKind::Text;
    platform::Box box;
    std::string text;
    bool on = false;
    int group = 0;                 // option buttons of one run share a group number
};

void reset();                      // a fresh desktop: nothing open, nothing scripted, nothing failing
void fail(Failure failure);

void queue(const ScriptedEvent& event);
// The server lost what the window showed (an expose, a map, an un-minimise): the next
// paint copies its pixels to the screen again.
void loseContents(int window);
// SIGINT, SIGTERM or SIGHUP arrives: a CloseEvent of the window opened first is queued.
void receiveEndSignal(int signal);
void setPointer(platform::Point client);
void setScreenPointer(platform::Point screen);

// What a user does to a control: the state changes and its ControlEvent is queued.
void clickOption(int control);
void typeInto(int control, const std::string& text);

const WindowRecord* window(int number);          // nullptr if never opened
const ControlRecord* control(int number);        // nullptr if absent
std::vector<int> controlsOf(int window);         // in creation order

// "W" for each blocking fetch, "P" for each poll, in order.
const std::string& fetchLog();
int paintCalls();
// Paints that copied pixels to the screen: the first into a window, those with a new
// revision or place, and the first after the window lost its contents.
int screenCopies();
// What the window's screen shows of the painted pixels, copied; empty before the first paint.
std::vector<std::uint8_t> paintedPixels(int window);
// How often the pointer position was asked of the server.
int pointerQueries();
std::optional<std::string> clipboard();          // nothing until a text was put there
const std::vector<std::pair<std::string, std::string>>& messageBoxes();   // title, text
const std::vector<std::string>& openedLinks();
bool servicesClosed();

}  // namespace headless
