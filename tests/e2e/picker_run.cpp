#include "picker_run.h"

#include "process_activity.h"
#include "window_lookup.h"
#include "x_input.h"

namespace {

constexpr auto MainWindowTimeout = 15s;
constexpr auto IdleTimeout = 10s;

// The centre of the swatch of row 0, column 9: pure red once the grid is painted.
constexpr int RedSwatchX = 123;
constexpr int RedSwatchY = 6;

}  // namespace

PickerRun::PickerRun(const std::vector<std::string>& xvfbArgs)
{
    if (startXServer(server_, xvfbArgs))
        pid_ = startProgram(server_, {QUORVEL_BINARY});
}

PickerRun::~PickerRun()
{
    endProcess(pid_);
    stopXServer(server_);
}

bool PickerRun::waitForMainWindow()
{
    return started() && waitUntil(
        [&] {
            const std::optional<Window> found = findWindowByTitle(display(), MainWindowTitle);
            if (!found)
                return false;
            mainWindow_ = *found;
            client_ = clientArea(display(), mainWindow_);
            return pixelAt(RedSwatchX, RedSwatchY) == Rgb{255, 0, 0};
        },
        MainWindowTimeout);
}

void PickerRun::movePointerTo(int clientX, int clientY) const
{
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
    const std::optional<int> code = ::waitForExit(pid_, timeout);
    if (code)
        pid_ = -1;   // reaped: the number may belong to someone else from now on
    return code;
}

bool PickerRun::waitUntilIdle(std::chrono::milliseconds quietFor) const
{
    std::optional<ProcessActivity> last = readProcessActivity(pid_);
    auto lastChange = std::chrono::steady_clock::now();
    return waitUntil(
        [&] {
            const std::optional<ProcessActivity> now = readProcessActivity(pid_);
            if (now != last) {
                last = now;
                lastChange = std::chrono::steady_clock::now();
            }
            return last && std::chrono::steady_clock::now() - lastChange >= quietFor;
        },
        IdleTimeout);
}
