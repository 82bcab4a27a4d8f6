#include "x_session.h"

#include "x_properties.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr auto PollInterval = 5ms;
constexpr auto StartTimeout = 10s;
constexpr auto TerminateGrace = 2s;
constexpr auto RemapInterval = 200ms;

// Descriptor on which Xvfb writes its display number: the child's fd 3.
constexpr int DisplayNumberDescriptor = 3;

struct Launch {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    bool quiet = false;              // standard output and error on /dev/null
    int handedDescriptor = -1;       // becomes the child's DisplayNumberDescriptor
};

// Forks and execs in a new process group, so that ending it also ends whatever it spawned.
// The child inherits nothing but its standard streams (and the handed descriptor).
pid_t launch(Launch request)
{
    std::vector<char*> argv = pointersTo(request.argv);
    std::vector<char*> envp = pointersTo(request.environment);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    if (request.quiet) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    int firstToClose = DisplayNumberDescriptor;
    if (request.handedDescriptor >= 0) {
        dup2(request.handedDescriptor, DisplayNumberDescriptor);
        fcntl(DisplayNumberDescriptor, F_SETFD, 0);   // dup2 onto itself keeps close-on-exec
        firstToClose = DisplayNumberDescriptor + 1;
    }
    close_range(firstToClose, ~0U, 0);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

std::optional<std::string> readDisplayNumber(int descriptor, pid_t xvfb)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd readable{descriptor, POLLIN, 0};
        if (poll(&readable, 1, 50) < 0 && errno != EINTR)
            return std::nullopt;
        if (readable.revents & (POLLIN | POLLHUP)) {
            char chunk[16];
            const ssize_t count = read(descriptor, chunk, sizeof chunk);
            if (count <= 0)
                return std::nullopt;
            number.append(chunk, count);
            if (number.ends_with('\n')) {
                number.pop_back();
                return number;
            }
        }
        if (waitpid(xvfb, nullptr, WNOHANG) == xvfb)
            return std::nullopt;
    }
    return std::nullopt;
}

// An EWMH window manager is up once the root names a check window that names itself.
bool checkWindowNamed(Display* display)
{
    const char* check = "_NET_SUPPORTING_WM_CHECK";
    const std::optional<Window> checkWindow = windowProperty(display, DefaultRootWindow(display), check);
    return checkWindow && windowProperty(display, *checkWindow, check) == checkWindow;
}

// Windows come and go while a test walks the tree; errors about vanished ones are expected.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

bool framedWithExtents(Display* display, Window window)
{
    return !cardinalProperty(display, window, "_NET_FRAME_EXTENTS", 4).empty();
}

bool reparented(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return parent != root;
}

struct ManagerLaunch {
    WindowManager manager;
    const char* name;
    std::vector<std::string> argv;             // empty: no window manager
    std::vector<std::string> environment;      // "NAME=value" entries added for it
    bool (*announced)(Display*);               // true once it has said it is there
    bool (*manages)(Display*, Window window);  // true once it has taken the window in
};

const ManagerLaunch ManagerLaunches[] = {
    {WindowManager::Openbox, "openbox",
     {"openbox", "--sm-disable", "--config-file", QUORVEL_OPENBOX_CONFIG}, {}, checkWindowNamed, framedWithExtents},
    // metacity with its default settings held in memory: no session bus or dconf to start
    // (none is looked for, so none is launched beside the test), and no compositing, so the
    // screen shows the windows themselves at once.
    {WindowManager::Metacity, "metacity",
     {"metacity", "--replace", "--sm-disable", "--compositor=none"},
     {"GSETTINGS_BACKEND=memory", "DBUS_SESSION_BUS_ADDRESS=disabled:", "NO_AT_BRIDGE=1"},
     checkWindowNamed, framedWithExtents},
    // twm announces nothing: it is up once it has put a frame around a window.
    {WindowManager::Twm, "twm", {"twm", "-f", QUORVEL_TWM_CONFIG}, {}, [](Display*) { return true; }, reparented},
    {WindowManager::NoManager, "no window manager", {}, {}, nullptr, nullptr},
};

const ManagerLaunch& launchOf(WindowManager manager)
{
    for (const ManagerLaunch& row : ManagerLaunches) {
        if (row.manager == manager)
            return row;
    }
    return ManagerLaunches[0];
}

// A manager may name itself before it has finished starting and drop a map request that
// comes in between; so it counts as up once it has taken in a window of ours.
bool managesNewWindows(Display* display, const ManagerLaunch& chosen)
{
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    bool managed = false;
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        XMapWindow(display, probe);
        XSync(display, False);
        managed = waitUntil([&] { return chosen.manages(display, probe); }, RemapInterval);
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed;
}

bool startWindowManager(XServer& server, const ManagerLaunch& chosen)
{
    if (chosen.argv.empty())
        return true;
    std::vector<std::string> environment = {"DISPLAY=" + server.displayName};
    environment.insert(environment.end(), chosen.environment.begin(), chosen.environment.end());
    server.windowManagerPid = launch({
        .argv = chosen.argv,
        .environment = environmentWith(environment),
        .quiet = true,
    });
    return waitUntil([&] { return chosen.announced(server.display); }, StartTimeout) &&
           managesNewWindows(server.display, chosen);
}

}  // namespace

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides,
                                         const std::vector<std::string>& removed)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view current(*entry);
        const std::string name(current.substr(0, current.find('=')));
        bool replaced = std::find(removed.begin(), removed.end(), name) != removed.end();
        for (const std::string& replacement : overrides)
            replaced = replaced || replacement.starts_with(name + "=");
        if (!replaced)
            result.emplace_back(current);
    }
    result.insert(result.end(), overrides.begin(), overrides.end());
    return result;
}

const char* nameOf(WindowManager manager)
{
    return launchOf(manager).name;
}

bool startXServer(XServer& server, const std::vector<std::string>& xvfbArgs, WindowManager manager)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(DisplayNumberDescriptor),
                                     "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    argv.insert(argv.end(), xvfbArgs.begin(), xvfbArgs.end());
    server.xvfbPid = launch({
        .argv = argv,
        .environment = environmentWith({}),
        .quiet = true,
        .handedDescriptor = pipeEnds[1],
    });
    close(pipeEnds[1]);
    const std::optional<std::string> number = readDisplayNumber(pipeEnds[0], server.xvfbPid);
    close(pipeEnds[0]);
    if (!number) {
        stopXServer(server);
        return false;
    }
    server.displayName = ":" + *number;
    server.display = XOpenDisplay(server.displayName.c_str());
    if (!server.display) {
        stopXServer(server);
        return false;
    }
    XSetErrorHandler(ignoreXError);
    if (!startWindowManager(server, launchOf(manager))) {
        stopXServer(server);
        return false;
    }
    return true;
}

void stopXServer(XServer& server)
{
    if (server.display)
        XCloseDisplay(server.display);
    server.display = nullptr;
    endProcess(server.windowManagerPid);
    endProcess(server.xvfbPid);
    server.windowManagerPid = -1;
    server.xvfbPid = -1;
}

pid_t startProgram(const XServer& server, const std::vector<std::string>& argv,
                   const std::vector<std::string>& extraEnvironment)
{
    std::vector<std::string> overrides = {"DISPLAY=" + server.displayName};
    overrides.insert(overrides.end(), extraEnvironment.begin(), extraEnvironment.end());
    return launch({.argv = argv, .environment = environmentWith(overrides)});
}

std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    int status = 0;
    bool ended = false;
    waitUntil([&] { return ended = waitpid(pid, &status, WNOHANG) == pid; }, timeout);
    if (!ended)
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void endProcess(pid_t pid)
{
    if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0)
        return;   // already ended and reaped now, or not ours to wait for
    const auto sendToGroup = [pid](int signalNumber) {
        if (kill(-pid, signalNumber) != 0)   // the child may not have made its group yet
            kill(pid, signalNumber);
    };
    sendToGroup(SIGTERM);
    if (waitForExit(pid, TerminateGrace))
        return;
    sendToGroup(SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(PollInterval);
    }
    return true;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
