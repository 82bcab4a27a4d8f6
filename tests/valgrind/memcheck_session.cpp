// One short scripted session of the program for valgrind's memcheck, on a private Xvfb
// with openbox: picks in three formats (a typed template among them), each copy read back
// by another client, the info window opened and closed, then the main window closed.
// Usage: quorvel_memcheck_session COMMAND...  where COMMAND runs the program, valgrind
// first. Exit code 0 when every step worked and the command itself ended with 0.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "clipboard_client.h"
#include "clipboard_watch.h"
#include "close_requests.h"
#include "palette/palette.h"
#include "picker_run.h"
#include "reference_formats.h"
#include "text_typing.h"
#include "window_lookup.h"
#include "x_input.h"
#include "x_session.h"

#include <X11/keysym.h>

#include <iostream>

namespace {

// Under memcheck the program runs some tens of times slower than on its own.
constexpr auto SlowTimeout = 120s;

struct Pick {
    int format;              // 0 "RGB" ... 6 "Your String"
    int row;
    int column;
    std::string typedTemplate;   // typed into the field first, for the template format
};

class Session {
public:
    explicit Session(XServer& server) : server(server), reader(server.displayName), watch(server.displayName) {}

    bool run(const std::vector<Pick>& picks)
    {
        if (!step("the main window shows its grid", showsGrid()))
            return false;
        for (const Pick& pick : picks) {
            if (!step("pick in format " + std::to_string(pick.format) + " copies the right text", copies(pick)))
                return false;
        }
        if (!step("the info window opens and closes", infoWindowCycle()))
            return false;
        requestCloseAsPager(server.display, mainWindow);
        return true;
    }

private:
    static bool step(const std::string& what, bool done)
    {
        std::cout << (done ? "ok      " : "FAILED  ") << what << std::endl;
        return done;
    }

    // Without PickerRun, which would start the program itself: the command given starts it.
    void clickAt(ClientPoint point)
    {
        movePointer(server.display, client.x + point.x, client.y + point.y);
        clickButton(server.display);
    }

    bool showsGrid()
    {
        std::optional<Window> found;
        return waitUntil([&] { return (found = findWindowByTitle(server.display, MainWindowTitle)).has_value(); },
                         SlowTimeout) &&
               waitUntil([&] {
                   mainWindow = *found;
                   client = clientArea(server.display, mainWindow);
                   return readScreenPixel(server.display, client.x + RedSwatchCentre.x, client.y + RedSwatchCentre.y) == Rgb{255, 0, 0};
               }, SlowTimeout);
    }

    bool copies(const Pick& pick)
    {
        clickAt(formatOption(pick.format));
        if (!pick.typedTemplate.empty()) {
            clickAt(controlCentre(TemplateField));
            pressKeys(server.display, {XK_Control_L, XK_a});
            pressKeys(server.display, {XK_BackSpace});
            typeText(server.display, pick.typedTemplate);
        }
        clickAt(swatchCentre(pick.row, pick.column));
        const std::string expected =
            reference::formatText(pick.format, paletteColor(pick.row, pick.column), pick.typedTemplate);
        return watch.awaitTakes(1, SlowTimeout) && reader.readText(SlowTimeout) == expected;
    }

    bool infoWindowCycle()
    {
        clickAt(controlCentre(InfoButton));
        std::optional<Window> info;
        if (!waitUntil([&] { return (info = findWindowByTitle(server.display, InfoWindowTitle)).has_value(); },
                       SlowTimeout))
            return false;
        requestCloseAsPager(server.display, *info);
        return waitUntil([&] { return !findWindowByTitle(server.display, InfoWindowTitle); }, SlowTimeout);
    }

    XServer& server;
    ClipboardClient reader;
    ClipboardWatch watch;
    Window mainWindow = None;
    ScreenRect client;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: quorvel_memcheck_session COMMAND...\n";
        return 2;
    }
    XServer server;
    if (!startXServer(server)) {
        std::cerr << "quorvel_memcheck_session: Xvfb or openbox did not start\n";
        return 1;
    }
    const pid_t program = startProgram(server, std::vector<std::string>(argv + 1, argv + argc));
    const bool sessionDone = Session(server).run({
        {0, 0, 9, ""},
        {3, 4, 12, ""},
        {6, 30, 4, "[R]-[H-G] @ & % [[B]]"},
    });
    const std::optional<int> exitCode = waitForExit(program, SlowTimeout);
    if (!exitCode)
        endProcess(program);
    stopXServer(server);
    std::cout << "the command " << (exitCode ? "ended with " + std::to_string(*exitCode) : "did not end") << std::endl;
    return sessionDone && exitCode == 0 ? 0 : 1;
}
