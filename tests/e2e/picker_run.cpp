/*
 * Starts an X server with the picker on it, finds out when the picker's window is drawn, and ends
 * both on destruction. Call waitForMainWindow before the pointer and pixel methods: it stores the
 * client area's place on the screen, which they add to client coordinates. Waiting for idleness or
 * exit follows the process through its pid instead.
 */
#include "picker_run.h"

#include "control_pixels.h"
#include "process_activity.h"
#include "window_lookup.h"
#include "x_input.h"

namespace {

constexpr auto MainWindowTimeout = 15s;
constexpr auto IdleTimeout = 10s;

// The last-copy frame's caption, in the client area: the start of the frame's top edge.
constexpr ScreenRect LastCopyFrameCaption{10, 678, 100, 14};

}  // namespace

PickerRun::PickerRun(const std::vector<std::string>& xvfbArgs, const std::vector<std::string>& programEnvironment,
                     WindowManager manager)
{
    // Without a server no program is started. The constructor reports no failure itself;
    // waitForMainWindow does, through started().
    if (startXServer(server_, xvfbArgs, manager))
        pid_ = startProgram(server_, {QUORVEL_BINARY}, programEnvironment);
}

PickerRun::~PickerRun()
{
    // The program ends before the server, so that it does not lose its display while still
    // running.
    endProcess(pid_);
    stopXServer(server_);
}

testing::AssertionResult PickerRun::waitForMainWindow()
{
    if (!started())
        return testing::AssertionFailure() << "the X server or the program did not start";
    const bool found = waitUntil(
        [&] {
            const std::optional<Window> window = findWindowByTitle(display(), MainWindowTitle);
            // Stored on each try, so the member is None until a window with the title turns up.
            mainWindow_ = window.value_or(None);
            return window.has_value();
        },
        MainWindowTimeout);
    if (!found)
        return testing::AssertionFailure() << "no window titled \"" << MainWindowTitle << "\" appeared";
    const Rgb red{255, 0, 0};
    // The client area is read again on each try, since the window may still move while it is being
    // placed, and an old origin would sample the wrong pixel.
    if (!waitUntil([&] { client_ = clientArea(display(), mainWindow_);
                         return pixelAt(RedSwatchCentre.x, RedSwatchCentre.y) == red; }, MainWindowTimeout))
        return testing::AssertionFailure() << "the grid never showed: the pure red swatch's centre shows "
                                           << pixelAt(RedSwatchCentre.x, RedSwatchCentre.y) << " in client area "
                                           << client_;
    // The grid may reach the screen before the controls do. They are drawn in the order they
    // were made, over the panel's face, which is drawn first.
    const ScreenRect infoButton = controlBox(InfoButton);
    // The panel's colour is sampled on each try too, so the caption is compared with what the
    // screen shows at that moment.
    if (!waitUntil([&] { return showsRaisedButton(blockAt(infoButton)) &&
                                showsTextOn(blockAt(LastCopyFrameCaption),
                                            pixelAt(PanelBackground.x, PanelBackground.y)); },
                   MainWindowTimeout))
        return testing::AssertionFailure() << "the controls were never drawn: INFO shows " << blockAt(infoButton)
                                           << ", the last-copy frame's caption " << blockAt(LastCopyFrameCaption);
    return testing::AssertionSuccess();
}

void PickerRun::movePointerTo(int clientX, int clientY) const
{
    // With the client area at (100, 50), client point (285, 500) becomes screen point (385, 550).
    movePointer(display(), client_.x + clientX, client_.y + clientY);
}

Rgb PickerRun::pixelAt(int clientX, int clientY) const
{
    return readScreenPixel(display(), client_.x + clientX, client_.y + clientY);
}

ScreenBlock PickerRun::blockAt(const ScreenRect& clientArea) const
{
    return readScreen(display(), {client_.x + clientArea.x, client_.y + clientArea.y, clientArea.width,
                                  clientArea.height});
}

std::optional<int> PickerRun::waitForExit(std::chrono::milliseconds timeout)
{
    // The `::` reaches the free function, which this member's name would otherwise hide. Without
    // an exit code pid_ stays as it is, so the destructor still ends the process.
    const std::optional<int> code = ::waitForExit(pid_, timeout);
    if (code)
        pid_ = -1;   // reaped: the number may belong to someone else from now on
    return code;
}

bool PickerRun::waitUntilIdle(std::chrono::milliseconds quietFor) const
{
    // Quiet time counts from this call at the earliest and starts over at each change: with
    // `quietFor` at 500 ms and a last change seen after 2 s, the answer comes at about 2.5 s.
    // `quietFor` must stay below IdleTimeout to be reachable.
    std::optional<ProcessActivity> last = readProcessActivity(pid_);
    auto lastChange = std::chrono::steady_clock::now();
    return waitUntil(
        [&] {
            const std::optional<ProcessActivity> now = readProcessActivity(pid_);
            if (now != last) {
                last = now;
                lastChange = std::chrono::steady_clock::now();
            }
            // An empty `last` means the activity could not be read, which does not count as idle.
            return last && std::chrono::steady_clock::now() - lastChange >= quietFor;
        },
        IdleTimeout);
}
