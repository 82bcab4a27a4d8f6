// The headless double of the platform layer: a scripted desktop in memory.
#include "platform/headless/headless.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace {

// What a window shows of the pixels painted into it, as the server holds it.
struct ScreenContents {
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0;
    platform::Point place;
    bool lost = true;              // nothing shown yet, or the server dropped it
};

// Everything the `headless` and `platform` functions here share lives in this one object, which
// lets reset() start over with a single assignment. A field added here needs a default that means
// "nothing has happened yet".
struct Desktop {
    std::set<headless::Failure> failures;
    std::deque<headless::ScriptedEvent> script;
    // One position serves all windows. It changes through setPointer() or when a fetched script
    // entry carries a position, not when that entry is queued.
    platform::Point pointer{-1, -1};
    platform::Point screenPointer;
    // Records stay after closeWindow(), with `open` false, so the counts and title of a closed
    // window can still be read.
    std::map<int, headless::WindowRecord> windows;
    // Open windows only, oldest first; the front one is what an ending signal closes.
    std::vector<int> openingOrder;
    int endingSignal = 0;
    std::map<int, headless::ControlRecord> controls;
    std::vector<int> creationOrder;
    int lastControlWindow = -1;       // window and kind of the control created last, for option runs
    bool lastWasOption = false;
    // Numbers option groups across all windows. It is raised before use, so the first group is 1
    // and 0 is left for controls that are no option.
    int groupCount = 0;
    // One letter a fetch, in call order: W for waitEvent(), P for pollEvent(), so two polls and a
    // wait read "PPW".
    std::string fetchLog;
    int paintCalls = 0;
    int screenCopies = 0;
    std::map<int, ScreenContents> screens;
    int pointerQueries = 0;
    std::optional<std::string> clipboard;
    std::vector<std::pair<std::string, std::string>> messageBoxes;
    std::vector<std::string> links;
    bool servicesClosed = false;
};

Desktop desktop;

bool failing(headless::Failure failure)
{
    return desktop.failures.contains(failure);
}

headless::ControlRecord* findControl(int number)
{
    const auto found = desktop.controls.find(number);
    return found == desktop.controls.end() ? nullptr : &found->second;
}

bool disabled(int window)
{
    const auto found = desktop.windows.find(window);
    return found != desktop.windows.end() && found->second.disabled;
}

// Turns a script entry into the event a fetch returns. The pointer moves first, even when the
// event is then reduced to activity, and whether the window is disabled is judged now, not when
// the entry was queued.
platform::Event deliver(const headless::ScriptedEvent& event)
{
    if (event.pointer)
        desktop.pointer = *event.pointer;
    const bool named = event.code == platform::LeftClickEvent || event.code == platform::ControlEvent ||
                       event.code == platform::CloseEvent;
    // What the user does to a disabled window reaches it only as activity, as with the
    // real toolkit: no click, control or close event.
    if (named && !event.fromThePlatform && disabled(event.window))
        return {platform::ActivityEvent, event.window, 0, event.carried, event.pointerLost};
    return {event.code, event.window, event.control, event.carried, event.pointerLost, event.text};
}

}  // namespace

namespace headless {

void reset()
{
    desktop = Desktop{};
}

void fail(Failure failure) { desktop.failures.insert(failure); }
void queue(const ScriptedEvent& event) { desktop.script.push_back(event); }
// Indexing creates the entry for a window never painted, which starts out lost anyway. The old
// pixels stay readable until the next paint replaces them.
void loseContents(int window) { desktop.screens[window].lost = true; }

void receiveEndSignal(int signal)
{
    // The first signal is the one reported; a later one still queues another close request.
    if (desktop.endingSignal == 0)
        desktop.endingSignal = signal;
    // Marked as coming from the platform so that deliver() lets it through to a disabled window.
    // With no window open, only the signal is recorded.
    if (!desktop.openingOrder.empty())
        queue({.code = platform::CloseEvent, .window = desktop.openingOrder.front(), .fromThePlatform = true});
}
void setPointer(platform::Point client) { desktop.pointer = client; }
void setScreenPointer(platform::Point screen) { desktop.screenPointer = screen; }

// The choice takes effect here, before the event is fetched. If the window is disabled by then,
// the fetch gives ActivityEvent instead, but the option stays on.
void clickOption(int control)
{
    if (ControlRecord* option = findControl(control)) {
        platform::setOptionOn(control);
        queue({platform::ControlEvent, option->window, control});
    }
}

void typeInto(int control, const std::string& text)
{
    if (ControlRecord* field = findControl(control)) {
        field->text = text;
        queue({.code = platform::ControlEvent, .window = field->window, .control = control, .text = text});
    }
}

const WindowRecord* window(int number)
{
    const auto found = desktop.windows.find(number);
    return found == desktop.windows.end() ? nullptr : &found->second;
}

const ControlRecord* control(int number) { return findControl(number); }

std::vector<int> controlsOf(int window)
{
    std::vector<int> numbers;
    // Walks the creation order because the map would give the controls by number.
    for (int number : desktop.creationOrder)
        if (const ControlRecord* record = findControl(number); record && record->window == window)
            numbers.push_back(number);
    return numbers;
}

const std::string& fetchLog() { return desktop.fetchLog; }
int paintCalls() { return desktop.paintCalls; }
int screenCopies() { return desktop.screenCopies; }

std::vector<std::uint8_t> paintedPixels(int window)
{
    const auto found = desktop.screens.find(window);
    return found == desktop.screens.end() ? std::vector<std::uint8_t>() : found->second.pixels;
}

int pointerQueries() { return desktop.pointerQueries; }
std::optional<std::string> clipboard() { return desktop.clipboard; }
const std::vector<std::pair<std::string, std::string>>& messageBoxes() { return desktop.messageBoxes; }
const std::vector<std::string>& openedLinks() { return desktop.links; }
bool servicesClosed() { return desktop.servicesClosed; }

}  // namespace headless

namespace platform {

bool openDisplay() { return !failing(headless::Failure::Display); }
bool checkGraphicsService() { return !failing(headless::Failure::Graphics); }
bool checkKeyboard() { return !failing(headless::Failure::Keyboard); }
bool checkMouse() { return !failing(headless::Failure::Mouse); }

bool openAcceleratedScreen(int window, int, int, int, int)
{
    return desktop.windows.contains(window) && !failing(headless::Failure::Screen);
}

void closeServices() { desktop.servicesClosed = true; }
int endingSignal() { return desktop.endingSignal; }

void showMessageBox(std::string_view title, std::string_view text)
{
    desktop.messageBoxes.emplace_back(title, text);
}

bool openWindow(int window, const WindowLayout& layout)
{
    // Window 0 has a failure of its own; all other numbers share InfoWindow.
    const bool refused = window == 0 ? failing(headless::Failure::MainWindow) : failing(headless::Failure::InfoWindow);
    if (refused || isWindowOpen(window))
        return false;
    // Reopening reuses the old record, so its activation and minimise counts run on, while the
    // layout is replaced and the disabled mark cleared below.
    headless::WindowRecord& record = desktop.windows[window];
    record.open = true;
    record.layout = layout;
    record.title = layout.title;
    // The layout's title is only a view of the caller's text, so it is pointed at the record's own
    // title, which lasts as long as the record.
    record.layout.title = record.title;
    record.disabled = false;
    ++record.activateCount;
    desktop.openingOrder.push_back(window);
    return true;
}

bool isWindowOpen(int window)
{
    const auto found = desktop.windows.find(window);
    return found != desktop.windows.end() && found->second.open;
}

void closeWindow(int window)
{
    const auto found = desktop.windows.find(window);
    if (found == desktop.windows.end() || !found->second.open)
        return;
    found->second.open = false;
    // Without its entry here, a window opened again under this number counts as unpainted, and its
    // first paint is copied even at an unchanged revision.
    desktop.screens.erase(window);
    std::erase(desktop.openingOrder, window);
    // Must run before the controls are erased: the lookup is dereferenced unchecked and relies on
    // each listed number still having its record.
    std::erase_if(desktop.creationOrder, [window](int number) { return findControl(number)->window == window; });
    std::erase_if(desktop.controls, [window](const auto& entry) { return entry.second.window == window; });
    std::erase_if(desktop.script, [window](const headless::ScriptedEvent& event) {
        // NoEvent entries stay, since they stand for a moment with nothing pending rather than for
        // something that happened to this window.
        return event.code != NoEvent && event.window == window;
    });
}

void activateWindow(int window) { ++desktop.windows[window].activateCount; }
void disableWindow(int window) { desktop.windows[window].disabled = true; }
void enableWindow(int window) { desktop.windows[window].disabled = false; }
void minimizeWindow(int window) { ++desktop.windows[window].minimizeCount; }

// Control numbers are unique across windows, so one in use anywhere is refused, as is an empty box
// or a closed window. A refusal changes nothing and so does not end a run of options.
bool createControl(int window, int control, ControlKind kind, Box box, std::string_view text)
{
    if (!isWindowOpen(window) || desktop.controls.contains(control) || box.width <= 0 || box.height <= 0)
        return false;
    const bool option = kind == ControlKind::OptionButton;
    // A new group starts unless the control created just before was an option of the same window.
    // Option, option, text, option in a fresh desktop get groups 1, 1, 0 and 2.
    if (option && !(desktop.lastWasOption && desktop.lastControlWindow == window))
        ++desktop.groupCount;
    desktop.lastWasOption = option;
    desktop.lastControlWindow = window;
    desktop.controls[control] = {window, kind, box, std::string(text), false, option ? desktop.groupCount : 0};
    desktop.creationOrder.push_back(control);
    return true;
}

void setControlText(int control, std::string_view text)
{
    if (headless::ControlRecord* record = findControl(control))
        record->text = text;
}

void setOptionOn(int control)
{
    headless::ControlRecord* chosen = findControl(control);
    if (!chosen || chosen->kind != ControlKind::OptionButton)
        return;
    // Group numbers are not shared between windows, so scanning all controls touches only this
    // group. The same pass turns the chosen one on and the others off.
    for (auto& [number, record] : desktop.controls)
        if (record.kind == ControlKind::OptionButton && record.group == chosen->group)
            record.on = number == control;
}

bool isOptionOn(int control)
{
    const headless::ControlRecord* record = findControl(control);
    return record && record->on;
}

std::string fieldText(int control)
{
    const headless::ControlRecord* record = findControl(control);
    return record ? record->text : std::string();
}

// A dry script ends the run as if the user had closed the main window.
Event waitEvent()
{
    desktop.fetchLog += 'W';
    // Waiting skips the empty moments that a poll would report. With NoEvent then a click queued,
    // waitEvent() returns the click at once, while pollEvent() needs two calls.
    while (!desktop.script.empty() && desktop.script.front().code == NoEvent)
        desktop.script.pop_front();
    // The platform mark gets the close through even if window 0 is disabled; otherwise a dry
    // script would yield ActivityEvent and a loop waiting for the close would not end.
    if (desktop.script.empty())
        return deliver({.code = CloseEvent, .window = 0, .fromThePlatform = true});
    // Copied before the pop, which destroys the queued entry.
    const headless::ScriptedEvent event = desktop.script.front();
    desktop.script.pop_front();
    return deliver(event);
}

Event pollEvent()
{
    desktop.fetchLog += 'P';
    if (desktop.script.empty())
        return {};
    const headless::ScriptedEvent event = desktop.script.front();
    desktop.script.pop_front();
    // An entry of this kind uses up one poll and may still move the pointer, which models motion
    // that no message announced.
    if (event.code == NoEvent) {
        if (event.pointer)
            desktop.pointer = *event.pointer;
        return {};
    }
    return deliver(event);
}

Point pointerInClient(int)
{
    ++desktop.pointerQueries;
    return desktop.pointer;
}
Point pointerOnScreen() { return desktop.screenPointer; }

// Copies only what the screen does not show yet, as the real layer does.
void paintPixels(int window, const PixelsView& pixels, int x, int y)
{
    // Counts calls, whereas `screenCopies` counts those that had to copy; the difference is the
    // paints that were skipped.
    ++desktop.paintCalls;
    ScreenContents& screen = desktop.screens[window];
    // Revision and place must both match: the same pixels moved by one pixel are copied again, and
    // lost contents are copied whatever the revision.
    if (!screen.lost && screen.revision == pixels.revision && screen.place.x == x && screen.place.y == y)
        return;
    ++desktop.screenCopies;
    // Three bytes a pixel, so 4 by 2 pixels take 24. The casts come before the multiplication so
    // that it is not done in int.
    const std::size_t bytes = 3 * static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
    // The pixels are copied, so later drawing in the caller's buffer does not show until the next
    // paint. The final false clears the lost mark.
    screen = {{pixels.rgb, pixels.rgb + bytes}, pixels.revision, {x, y}, false};
}

bool putClipboardText(std::string_view text)
{
    // A refused text leaves the previous clipboard content in place.
    if (failing(headless::Failure::Clipboard))
        return false;
    desktop.clipboard = std::string(text);
    return true;
}

void openLink(std::string_view address) { desktop.links.emplace_back(address); }

}  // namespace platform
