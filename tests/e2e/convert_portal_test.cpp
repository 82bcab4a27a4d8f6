// quorvel-convert --pick on a Wayland session, through the desktop portal: a fake portal
// on a private session bus returns a colour, is cancelled, names its Request otherwise,
// vanishes, cannot pick, or holds the request until a signal ends the command; and a bus
// without any portal. No display: the command must not reach for X here.

#include <gtest/gtest.h>

#include "command_run.h"
#include "session_bus.h"
#include "x_session.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr auto ExitTimeout = 10s;

// A test starts the portal in the mode it needs, runs the command against it and compares output,
// error text and status. Both processes meet only through the bus of this fixture, and the log
// file is how a test learns what the portal was asked.
class PortalPickTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.started()) << "the private session bus did not start";
        // mkstemp writes the chosen name into this array, so it cannot be a string constant. Only
        // the name is needed afterwards: the fake opens the file itself, for appending.
        char pattern[] = "/tmp/quorvel-portal-log-XXXXXX";
        const int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        logFile = pattern;
    }
    void TearDown() override
    {
        portal.reset();
        std::remove(logFile.c_str());
    }

    // `mode` must hold at least the mode's name. The log file goes in after it, so {"colour",
    // "0.2", "0.596", "0.859"} reaches the fake with the log as its second argument and the
    // numbers as its third to fifth. Waiting for "ready" matters because the fake prints it only
    // once it owns its bus name; a pick started sooner could find no portal.
    void startPortal(const std::vector<std::string>& mode)
    {
        std::vector<std::string> argv = {QUORVEL_FAKE_PORTAL, mode[0], logFile};
        argv.insert(argv.end(), mode.begin() + 1, mode.end());
        portal = std::make_unique<RunningCommand>(argv, environmentWith({bus.addressEntry()}));
        ASSERT_TRUE(portal->pumpUntil([&] { return portal->out() == "ready\n"; }, 10s)) << portal->err();
    }

    std::vector<std::string> commandEnvironment() const
    {
        return environmentWith({bus.addressEntry(), "WAYLAND_DISPLAY=wayland-quorvel-test"}, {"DISPLAY"});
    }

    // Hands back the command still running, so a test can either finish it at once or send it a
    // signal in the middle of the pick.
    std::unique_ptr<RunningCommand> startPick(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv = {QUORVEL_CONVERT_BINARY, "--pick"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto command = std::make_unique<RunningCommand>(argv, commandEnvironment());
        command->send("", true);
        return command;
    }

    // Reads the whole file afresh on each call, which lets waitUntil poll it while the portal is
    // still writing.
    std::string log() const
    {
        std::ifstream file(logFile);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    SessionBus bus;
    std::unique_ptr<RunningCommand> portal;
    std::string logFile;
};

TEST_F(PortalPickTest, ColourFromThePortalIsRoundedToTheNearestByte)
{
    // 0.2 * 255 = 51, 0.596 * 255 = 151.98, 0.859 * 255 = 219.05.
    startPortal({"colour", "0.2", "0.596", "0.859"});
    const CommandOutcome outcome = startPick({"--format", "rgb"})->finish(ExitTimeout);
    EXPECT_EQ(outcome.out, "51,152,219\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(log().starts_with("PickColor token=quorvel_")) << log();
}

TEST_F(PortalPickTest, ReadoutNamesThePortalAsTheOrigin)
{
    // 0.5 * 255 = 127.5, the halfway case, must round up to 128.
    startPortal({"colour", "1", "0.5", "0"});
    const CommandOutcome outcome = startPick({})->finish(ExitTimeout);
    EXPECT_TRUE(outcome.out.starts_with("Screen          from the desktop portal\nRGB             255,128,0\n"))
        << outcome.out;
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(PortalPickTest, RequestNamedOtherwiseThanTheTokenStillAnswers)
{
    // In this mode the fake answers on a path that holds neither the sender nor the token, so the
    // command gets its colour only by following the handle in the reply.
    startPortal({"other-handle", "0", "0", "1"});
    const CommandOutcome outcome = startPick({"--format", "hex#"})->finish(ExitTimeout);
    EXPECT_EQ(outcome.out, "#0000FF\n");
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(PortalPickTest, CancelledOrFailingPicksPrintNothingButWhyAndEndWithStatusOne)
{
    struct Case {
        std::vector<std::string> portalMode;   // empty: no portal on the bus
        std::string err;
    };
    const std::string cannotPick = "quorvel-convert: cannot pick: ";
    const Case cases[] = {
        {{"cancel"}, "quorvel-convert: the pick was cancelled\n"},
        {{}, cannotPick + "no desktop portal answered on the session bus (is xdg-desktop-portal installed?)\n"},
        {{"no-pick"}, cannotPick + "the desktop portal cannot pick colours\n"},
        {{"vanish"}, cannotPick + "the desktop portal went away before it answered\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portalMode.empty() ? "no portal" : c.portalMode[0]);
        if (!c.portalMode.empty())
            startPortal(c.portalMode);
        const CommandOutcome outcome = startPick({"--format", "rgb"})->finish(ExitTimeout);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.status, 1);
        // Frees the bus name before the next case. Without this the case with no portal would
        // still find the cancelling one, and a later fake could not take the name.
        portal.reset();
    }
}

TEST_F(PortalPickTest, WithoutASessionBusSaysSo)
{
    // Built by hand because commandEnvironment() would pass the address of the fixture's live bus.
    const std::vector<std::string> environment = environmentWith(
        {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/quorvel-bus", "WAYLAND_DISPLAY=wayland-quorvel-test"},
        {"DISPLAY"});
    const CommandOutcome outcome = runCommand({QUORVEL_CONVERT_BINARY, "--pick"}, "", environment, ExitTimeout);
    EXPECT_TRUE(outcome.err.starts_with("quorvel-convert: cannot pick: there is no session bus to reach the desktop "
                                        "portal: "))
        << outcome.err;
    EXPECT_EQ(outcome.status, 1);
}

TEST_F(PortalPickTest, SignalWhileThePortalAsksClosesTheRequestAndEndsWithItsStatus)
{
    startPortal({"hold"});
    const std::unique_ptr<RunningCommand> command = startPick({});
    // Makes sure the request exists before the signal is sent. The fake logs the call before it
    // replies, so the signal may even come before the command has the reply.
    ASSERT_TRUE(waitUntil([&] { return log().find("PickColor") != std::string::npos; }, ExitTimeout));
    kill(command->pid(), SIGINT);
    const CommandOutcome outcome = command->finish(ExitTimeout);
    EXPECT_EQ(outcome.status, 128 + SIGINT);
    EXPECT_EQ(outcome.out, "");
    const std::string calls = log();
    // The first line reads "PickColor token=... handle=...", and 7 is the length of "handle=".
    // With "handle=" at 18 and the line end at 27, the handle starts at 25 and is 27 - 18 - 7 = 2
    // characters long.
    const std::string handle = calls.substr(calls.find("handle=") + 7, calls.find('\n') - calls.find("handle=") - 7);
    // Polled because another process writes this line, perhaps after the command has ended. The
    // line end in the search makes the whole path match, not just its beginning.
    EXPECT_TRUE(waitUntil([&] { return log().find("Close " + handle + "\n") != std::string::npos; }, ExitTimeout))
        << log();
}

}  // namespace
