// A private X server for one test: Xvfb on a display it picks itself, the window manager
// chosen for it, programs started on it, and only those processes ended afterwards.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

using namespace std::chrono_literals;

// openbox and metacity announce themselves through EWMH (_NET_SUPPORTING_WM_CHECK) as desktops
// do, metacity as GNOME's managers do (modal dialogs attached to their parent, the size
// hints obeyed); twm is an older kind that frames windows but announces nothing; NoManager
// leaves every window exactly where its program put it, without frames. Each has one row
// in x_session.cpp.
enum class WindowManager { Openbox, Metacity, Twm, NoManager };
const char* nameOf(WindowManager manager);

struct XServer {
    pid_t xvfbPid = -1;
    pid_t windowManagerPid = -1;
    std::string displayName;        // ":N" as Xvfb reported it through -displayfd
    Display* display = nullptr;     // the test's own connection
};

// Starts Xvfb (with `xvfbArgs` added) and the window manager, and waits until both are up.
bool startXServer(XServer& server, const std::vector<std::string>& xvfbArgs = {},
                  WindowManager manager = WindowManager::Openbox);
void stopXServer(XServer& server);

// The test's own environment with the "NAME=value" entries of `overrides` in place of any of
// the same name, and without the variables named in `removed`.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides,
                                         const std::vector<std::string>& removed = {});

// Starts a program on the server; `extraEnvironment` entries are "NAME=value".
pid_t startProgram(const XServer& server, const std::vector<std::string>& argv,
                   const std::vector<std::string>& extraEnvironment = {});
// The exit code once the process has ended, or nothing after `timeout`.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds timeout);
void endProcess(pid_t pid);        // SIGTERM, then SIGKILL after a grace period, and reaps it

// Polls `condition` every few milliseconds until it holds or `timeout` passes.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// The strings as the null-terminated array exec takes; they must outlive it.
std::vector<char*> pointersTo(std::vector<std::string>& strings);
