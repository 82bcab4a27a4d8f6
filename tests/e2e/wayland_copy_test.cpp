// quorvel-convert --copy on a Wayland desktop with no X display: through a real compositor
// (sway, headless, where it is installed and can start here) a separate client (wl-paste)
// reads the text after the command has ended; a compositor without a clipboard control
// protocol gets a message naming what is missing.

#include <gtest/gtest.h>

#include "command_run.h"
#include "x_session.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr auto ExitTimeout = 10s;

// An empty PATH entry, as in "/bin::/usr/bin", leaves the bare program name and so means the
// current directory, as it does for a shell.
bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string entries = path != nullptr ? path : "";
    // With "/bin:/usr/bin" the entries are 0 to 4 and 5 to 13; start then becomes 14, past the
    // size of 13, and the loop ends. Using <= lets an empty entry after a final colon be tried
    // too.
    for (std::size_t start = 0, end; start <= entries.size(); start = end + 1) {
        end = entries.find(':', start);
        if (end == std::string::npos)
            end = entries.size();
        if (access((fs::path(entries.substr(start, end - start)) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// A private runtime directory, owned by whoever runs the compositor.
class RuntimeDirectory {
public:
    // On failure path stays empty, which callers check before using the directory.
    explicit RuntimeDirectory(uid_t owner, gid_t group)
    {
        std::string pattern = (fs::temp_directory_path() / "quorvel-wayland-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        path = pattern;
        // mkdtemp gives access to the owner alone, so a compositor running as another user could
        // not create its socket here without the change of owner.
        if (chown(path.c_str(), owner, group) != 0)
            path.clear();
    }
    ~RuntimeDirectory()
    {
        if (!path.empty())
            fs::remove_all(path);
    }
    fs::path path;
};

std::vector<std::string> waylandEnvironment(const fs::path& runtime, const std::string& socket)
{
    // These two variables together locate the compositor's socket for a client.
    return environmentWith({"XDG_RUNTIME_DIR=" + runtime.string(), "WAYLAND_DISPLAY=" + socket},
                           {"DISPLAY", "XDG_SESSION_TYPE"});
}

// The command's keepers: live processes of it whose environment names this runtime directory.
std::vector<pid_t> keepersIn(const fs::path& runtime)
{
    std::vector<pid_t> found;
    const std::string entry = "XDG_RUNTIME_DIR=" + runtime.string();
    for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
        std::error_code ignored;
        // A failed read yields an empty path, so entries of /proc that are no processes, and
        // processes that may not be inspected, drop out here.
        if (fs::read_symlink(process.path() / "exe", ignored) != fs::path(QUORVEL_CONVERT_BINARY))
            continue;
        // The environment is a run of NUL-terminated entries. Comparing whole entries with this
        // test's unique directory leaves out keepers that belong to another run or to the user's
        // desktop.
        std::ifstream file(process.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(file, variable, '\0');) {
            // The name is a number here: "self" and "thread-self" lead to this test's own binary
            // and were passed over above.
            if (variable == entry)
                found.push_back(std::stoi(process.path().filename()));
        }
    }
    return found;
}

std::vector<std::string> copyCommand()
{
    return {QUORVEL_CONVERT_BINARY, "--copy", "--format", "hex#", "255,128,0"};
}

TEST(WaylandCopy, CompositorWithoutClipboardControlIsNamedInTheError)
{
    RuntimeDirectory runtime(getuid(), getgid());
    ASSERT_FALSE(runtime.path.empty());
    RunningCommand compositor({QUORVEL_FAKE_COMPOSITOR},
                              environmentWith({"XDG_RUNTIME_DIR=" + runtime.path.string()}));
    // The compositor prints its socket name as the first line; waiting for the line end keeps a
    // partly read name from being used.
    ASSERT_TRUE(compositor.pumpUntil([&] { return compositor.out().find('\n') != std::string::npos; }, ExitTimeout));
    const std::string socket = compositor.out().substr(0, compositor.out().find('\n'));

    const CommandOutcome outcome = runCommand(copyCommand(), "", waylandEnvironment(runtime.path, socket));
    // The status reports the failed copy, while the converted colour is still printed.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "#FF8000\n");
    EXPECT_EQ(outcome.err, "quorvel-convert: cannot copy: the Wayland compositor offers no clipboard control protocol "
                           "(neither ext-data-control-v1 nor zwlr_data_control_manager_v1)\n");
}

// sway will not run as root: as root the compositor runs as nobody, in a directory of its own.
TEST(WaylandCopy, TextCopiedThroughSwayIsReadByWlPasteAfterTheCommandEnds)
{
    if (!onPath("sway") || !onPath("wl-paste"))
        GTEST_SKIP() << "sway or wl-paste is not installed";
    uid_t user = getuid();
    gid_t group = getgid();
    if (user == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr)
            GTEST_SKIP() << "running as root with no user 'nobody' to run sway as";
        user = nobody->pw_uid;
        group = nobody->pw_gid;
    }
    RuntimeDirectory runtime(user, group);
    ASSERT_FALSE(runtime.path.empty());
    const fs::path config = runtime.path / "config";
    // An empty configuration keeps sway from loading the one of the user or the system.
    std::ofstream(config).flush();
    // HOME moves too, as "nobody" may have no usable home. The wlroots settings ask for no screen,
    // software rendering and no input devices, so the test can run on a machine without them.
    std::vector<std::string> environment = environmentWith(
        {"XDG_RUNTIME_DIR=" + runtime.path.string(), "HOME=" + runtime.path.string(), "WLR_BACKENDS=headless",
         "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"},
        {"DISPLAY", "WAYLAND_DISPLAY"});
    std::vector<std::string> argv{"sway", "-c", config.string()};
    // The pointer arrays are built before the fork, so that the child need not allocate memory
    // before it runs sway.
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> environmentPointers = pointersTo(environment);
    const pid_t sway = fork();
    if (sway == 0) {
        setpgid(0, 0);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        // The group goes first: once the user is no longer root, changing the group would be
        // refused.
        if (setgid(group) != 0 || setuid(user) != 0)
            _exit(126);
        execvpe(argvPointers[0], argvPointers.data(), environmentPointers.data());
        // _exit skips the test's exit handlers and leaves its copied output buffers unwritten.
        _exit(127);
    }
    ASSERT_GT(sway, 0);
    std::string socket;
    const bool listening = waitUntil(
        [&] {
            for (const fs::directory_entry& entry : fs::directory_iterator(runtime.path)) {
                const std::string name = entry.path().filename();
                // The socket test passes over the lock file that lies beside it, such as
                // wayland-1.lock.
                if (name.rfind("wayland-", 0) == 0 && entry.is_socket())
                    socket = name;
            }
            // An early exit of sway also ends the wait, so a machine that cannot run it is skipped
            // without using up the whole timeout. The socket is then still empty, which the next
            // check tells apart from success.
            return !socket.empty() || waitpid(sway, nullptr, WNOHANG) == sway;
        },
        ExitTimeout);
    if (!listening || socket.empty()) {
        endProcess(sway);
        GTEST_SKIP() << "sway could not start here (headless backend, pixman renderer)";
    }

    const std::vector<std::string> client = waylandEnvironment(runtime.path, socket);
    const CommandOutcome outcome = runCommand(copyCommand(), "", client);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "#FF8000\n");
    // wl-paste would otherwise add a line end of its own and hide whether the copied text had one.
    const CommandOutcome pasted = runCommand({"wl-paste", "--no-newline"}, "", client, ExitTimeout);
    EXPECT_EQ(pasted.status, 0) << pasted.err;
    EXPECT_EQ(pasted.out, "#FF8000");
    // The command has ended, yet one process of the same binary stays to serve the text.
    ASSERT_EQ(keepersIn(runtime.path).size(), 1u);
    endProcess(sway);
    EXPECT_TRUE(waitUntil([&] { return keepersIn(runtime.path).empty(); }, ExitTimeout))
        << "the keeper outlived the compositor";
    // Finds nothing when the expectation above held; otherwise it keeps a failed run from leaving
    // processes behind.
    for (pid_t leftover : keepersIn(runtime.path))
        kill(leftover, SIGKILL);
}

}  // namespace
