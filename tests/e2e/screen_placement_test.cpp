// Where the windows open on screens of several sizes, under window managers that frame them
// and without one: every window lies inside the screen (where it is too tall, its top-left
// corner and title bar stay on it), and on a screen with room it opens exactly where asked.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_controls.h"
#include "picker_run.h"
#include "window_lookup.h"
#include "x_properties.h"
#include "x_input.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

constexpr auto WindowTimeout = 15s;

struct ScreenSize {
    int width;
    int height;
};

// The main window's frame stands at (500, 20) when it fits there.
constexpr ScreenPoint AskedCorner{500, 20};

// Along one axis: inside where it fits, else starting at the screen's edge.
bool liesOnAxis(int start, int length, int screenLength)
{
    return length <= screenLength ? start >= 0 && start + length <= screenLength : start == 0;
}

bool liesOnScreen(const ScreenRect& frame, ScreenSize screen)
{
    return liesOnAxis(frame.x, frame.width, screen.width) && liesOnAxis(frame.y, frame.height, screen.height);
}

std::optional<ScreenRect> frameOfTitled(Display* display, std::string_view title)
{
    const std::optional<Window> window = findWindowByTitle(display, title);
    return window ? frameArea(display, *window) : std::nullopt;
}

std::vector<std::string> screenOf(ScreenSize size)
{
    return {"-screen", "0", std::to_string(size.width) + "x" + std::to_string(size.height) + "x24"};
}

// A manager's name as a test name takes it: letters and digits only.
std::string testNameOf(WindowManager manager)
{
    std::string name = nameOf(manager);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

struct PlacementCase {
    ScreenSize screen;
    WindowManager manager;
};

class MainWindowPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(MainWindowPlacement, FrameLiesOnTheScreenAndWhereAskedWhereThereIsRoom)
{
    const auto [screen, manager] = GetParam();
    PickerRun run(screenOf(screen), {}, manager);
    ASSERT_TRUE(run.started());
    std::optional<ScreenRect> frame;
    const bool roomy = screen.width >= 1280 && screen.height >= 1024;
    const auto placed = [&] {
        frame = frameOfTitled(run.display(), MainWindowTitle);
        if (!frame)
            return false;
        return roomy ? frame->x == AskedCorner.x && frame->y == AskedCorner.y : liesOnScreen(*frame, screen);
    };
    EXPECT_TRUE(waitUntil(placed, WindowTimeout))
        << "on a " << screen.width << " x " << screen.height << " screen the frame lies at "
        << (frame ? ::testing::PrintToString(*frame) : std::string("no place: no window"));
}

INSTANTIATE_TEST_SUITE_P(
    ScreensAndManagers, MainWindowPlacement,
    testing::Values(PlacementCase{{1024, 600}, WindowManager::Openbox}, PlacementCase{{800, 480}, WindowManager::Openbox},
                    PlacementCase{{1280, 1024}, WindowManager::Openbox}, PlacementCase{{1024, 600}, WindowManager::Twm},
                    PlacementCase{{800, 480}, WindowManager::Twm}, PlacementCase{{1280, 1024}, WindowManager::Twm},
                    PlacementCase{{800, 480}, WindowManager::Metacity},
                    PlacementCase{{1024, 600}, WindowManager::NoManager},
                    PlacementCase{{1280, 1024}, WindowManager::NoManager}),
    [](const testing::TestParamInfo<PlacementCase>& info) {
        return testNameOf(info.param.manager) + "_" + std::to_string(info.param.screen.width) + "x" +
               std::to_string(info.param.screen.height);
    });

// A panel along the top edge, as a desktop's: a dock window reserving its strip through
// _NET_WM_STRUT_PARTIAL, which the window manager takes out of _NET_WORKAREA.
Window openTopPanel(Display* display, int width, int height)
{
    const Window root = DefaultRootWindow(display);
    const Window panel = XCreateSimpleWindow(display, root, 0, 0, width, height, 0, 0, 0);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each strip along its edge
    const long strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XMapWindow(display, panel);
    XFlush(display);
    return panel;
}

TEST(MainWindowPlacementBesideAPanel, OpensBelowAPanelThatCoversWhereItWasAsked)
{
    constexpr int PanelHeight = 40;
    XServer server;
    ASSERT_TRUE(startXServer(server));
    openTopPanel(server.display, 1280, PanelHeight);
    const Window root = DefaultRootWindow(server.display);
    ASSERT_TRUE(waitUntil([&] { const auto work = cardinalProperty(server.display, root, "_NET_WORKAREA", 4);
                                return work.size() >= 4 && work[1] == PanelHeight; }, WindowTimeout))
        << "the window manager did not take the panel out of its work area";
    const pid_t program = startProgram(server, {QUORVEL_BINARY});
    std::optional<ScreenRect> frame;
    EXPECT_TRUE(waitUntil([&] { frame = frameOfTitled(server.display, MainWindowTitle);
                                return frame && frame->x == AskedCorner.x && frame->y == PanelHeight; },
                          WindowTimeout))
        << "the frame lies at " << (frame ? testing::PrintToString(*frame) : std::string("nowhere"));
    endProcess(program);
    stopXServer(server);
}

// The info window opens at the pointer, up and to the left of it: with the main window in any
// corner of the screen it is still whole on the screen.
class InfoWindowPlacement : public testing::TestWithParam<WindowManager> {};

TEST_P(InfoWindowPlacement, OpensWholeOnTheScreenWithTheMainWindowInEachCorner)
{
    constexpr ScreenSize Screen{1280, 1024};
    PickerRun run(screenOf(Screen), {}, GetParam());
    ASSERT_TRUE(run.waitForMainWindow());
    Display* display = run.display();
    const Window main = run.mainWindow();
    const std::optional<ScreenRect> mainFrame = frameArea(display, main);
    ASSERT_TRUE(mainFrame);
    const ScreenPoint corners[] = {{0, 0},
                                   {Screen.width - mainFrame->width, 0},
                                   {0, Screen.height - mainFrame->height},
                                   {Screen.width - mainFrame->width, Screen.height - mainFrame->height}};
    for (const ScreenPoint corner : corners) {
        SCOPED_TRACE(testing::Message() << "main window's frame at " << corner);
        // The program asks for north-west gravity: a move names the frame's corner.
        XMoveWindow(display, main, corner.x, corner.y);
        XFlush(display);
        ASSERT_TRUE(waitUntil([&] { const auto frame = frameArea(display, main);
                                    return frame && frame->x == corner.x && frame->y == corner.y; }, WindowTimeout));
        const ScreenRect client = clientArea(display, main);
        const ClientPoint infoButton = controlCentre(InfoButton);
        movePointer(display, client.x + infoButton.x, client.y + infoButton.y);
        ASSERT_TRUE(clickButton(display));
        std::optional<ScreenRect> info;
        EXPECT_TRUE(waitUntil([&] { info = frameOfTitled(display, InfoWindowTitle);
                                    return info && liesOnScreen(*info, Screen); }, WindowTimeout))
            << "the info window's frame lies at " << (info ? testing::PrintToString(*info) : std::string("nowhere"));
        // Escape closes it once keys reach it: without a manager the program gives it the focus.
        const std::optional<Window> infoWindow = findWindowByTitle(display, InfoWindowTitle);
        ASSERT_TRUE(infoWindow);
        ASSERT_TRUE(waitUntil([&] { return keysReach(display, *infoWindow); }, WindowTimeout));
        pressKeys(display, {XK_Escape});
        ASSERT_TRUE(waitUntil([&] { return !findWindowByTitle(display, InfoWindowTitle); }, WindowTimeout));
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, InfoWindowPlacement, testing::Values(WindowManager::Openbox, WindowManager::NoManager),
                         [](const testing::TestParamInfo<WindowManager>& info) { return testNameOf(info.param); });

}  // namespace
