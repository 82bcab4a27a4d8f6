// quorvel-convert --copy on a private X server: after the command ends a separate client
// reads the text, whoever keeps it (a clipboard manager, or the command's keeper when the
// manager says it kept it and did not) and however the output is read; from the command's
// take to the keeper's the clipboard is never without an owner.

#include <gtest/gtest.h>

#include "clipboard_client.h"
#include "clipboard_watch.h"
#include "command_run.h"
#include "program_processes.h"
#include "x_session.h"

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr auto ExitTimeout = 10s;

class ConvertCopy : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(startXServer(server)); }

    void TearDown() override
    {
        for (pid_t keeper : processesOf(QUORVEL_CONVERT_BINARY, server.displayName))
            kill(keeper, SIGKILL);
        stopXServer(server);
    }

    // `launcher` goes before the command on the command line (e.g. prlimit and its limits).
    std::unique_ptr<RunningCommand> start(const std::vector<std::string>& arguments,
                                          std::vector<std::string> launcher = {})
    {
        std::vector<std::string> argv = std::move(launcher);
        argv.push_back(QUORVEL_CONVERT_BINARY);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<RunningCommand>(
            argv, environmentWith({"DISPLAY=" + server.displayName}, {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}));
    }

    std::vector<pid_t> keepers() { return processesOf(QUORVEL_CONVERT_BINARY, server.displayName); }

    XServer server;
};

// A stall on a missed event waited out the 2 s timeout, with the clipboard left empty while the
// keeper was not yet there. The bound sits well under that and well over a loaded machine's run.
TEST_F(ConvertCopy, FiftyCopiesInARowEachArriveAtOnceAndTheClipboardIsNeverEmpty)
{
    ClipboardWatch watch(server.displayName);
    ClipboardClient reader(server.displayName);
    ASSERT_TRUE(watch.connected());
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string colour = std::to_string(run * 5) + ",0,255";
        const auto started = std::chrono::steady_clock::now();
        const CommandOutcome outcome = start({"--copy", "--format", "rgb", colour})->finish(ExitTimeout);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms) << "a missed event was waited out";
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(reader.readText(), colour);
    }
    EXPECT_EQ(watch.timesEmptied(), 0) << "the clipboard had no owner between a command and its keeper";
    EXPECT_EQ(keepers().size(), 1u) << "each keeper ends when the next copy takes the clipboard";
}

TEST_F(ConvertCopy, ManagerThatClaimsToKeepTheTextButKeepsNothingLeavesItToTheKeeper)
{
    ClipboardClient manager(server.displayName);
    ASSERT_TRUE(manager.becomeClipboardManager());
    const std::unique_ptr<RunningCommand> command = start({"--copy", "--format", "hex#", "255,128,0"});
    ASSERT_TRUE(manager.awaitSaveRequest()) << "the command never asked the manager";
    manager.claimSavedButKeepNothing();
    const CommandOutcome outcome = command->finish(ExitTimeout);
    EXPECT_EQ(outcome.status, 0) << outcome.err;

    ClipboardClient reader(server.displayName);
    EXPECT_EQ(reader.readText(), "#FF8000");
    EXPECT_EQ(keepers().size(), 1u);
}

// `quorvel-convert --copy ... | head -1`: the reader leaves after the first line.
TEST_F(ConvertCopy, OutputClosedEarlyStillCopiesAndReportsTheFailedOutput)
{
    std::string colours;
    std::string expected;
    for (int value = 0; value < 20000; ++value) {
        colours += std::to_string(value % 256) + ",0,0\n";
        expected += std::to_string(value % 256) + ",0,0\n";
    }
    expected.pop_back();
    const std::unique_ptr<RunningCommand> command = start({"--copy", "--format", "rgb"});
    command->closeOutput();
    command->send(colours, true);
    const CommandOutcome outcome = command->finish(ExitTimeout);
    EXPECT_EQ(outcome.status, 1) << "the man page gives 1 for a failed output";
    EXPECT_NE(outcome.err.find("standard output"), std::string::npos) << outcome.err;

    ClipboardClient reader(server.displayName);
    const std::optional<std::string> copied = reader.readText(30s);
    ASSERT_TRUE(copied) << "the copy was lost with the output";
    EXPECT_TRUE(*copied == expected) << "got " << copied->size() << " of " << expected.size() << " bytes";
}

// Five descriptors: the standard streams and the two ends of the pipe that hears end
// signals, none left for the X connection. The command must say that, not blame the display.
TEST_F(ConvertCopy, WithNoDescriptorLeftForTheDisplayTheShortageIsSaid)
{
#if defined(QUORVEL_SANITIZED_BUILD)
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own (its log, the memory map)";
#endif
    const CommandOutcome outcome =
        start({"--copy", "--format", "rgb", "255,0,0"}, {"prlimit", "--nofile=5", "--"})->finish(ExitTimeout);
    EXPECT_EQ(outcome.status, 1) << "the man page gives 1 for a failed copy";
    EXPECT_EQ(outcome.out, "255,0,0\n");
    EXPECT_EQ(outcome.err, "quorvel-convert: cannot copy: too many open files to connect to the X display \"" +
                               server.displayName + "\"\n");
    EXPECT_TRUE(keepers().empty());
}

std::size_t residentBytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoul(line.substr(6)) * 1024;
    }
    return 0;
}

// AddressSanitizer's shadow memory and its quarantine of freed blocks make any process's
// size say nothing of the copies it holds.
#if defined(QUORVEL_SANITIZED_BUILD)
constexpr bool ResidentSizeIsMeaningful = false;
#else
constexpr bool ResidentSizeIsMeaningful = true;
#endif

// The keeper is a fork of the command: whatever copies of the text the command held, it
// would hold too.
TEST_F(ConvertCopy, KeeperHoldsTheTextOnce)
{
    if (!ResidentSizeIsMeaningful)
        GTEST_SKIP() << "sizes under AddressSanitizer say nothing of the copies held";
    const std::string line = "TFT_RGBToColor16bit(255,255,255)\n";
    std::string colours;
    for (std::size_t size = 0; size < (24u << 20); size += line.size())
        colours += "#FFFFFF\n";
    const std::unique_ptr<RunningCommand> command = start({"--copy", "--format", "tft_me"});
    command->send(colours, true);
    const CommandOutcome outcome = command->finish(30s);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::size_t textSize = outcome.out.size() - 1;
    const std::vector<pid_t> keeper = keepers();
    ASSERT_EQ(keeper.size(), 1u);
    const std::size_t resident = residentBytes(keeper[0]);
    EXPECT_LT(resident, textSize + textSize / 4 + (16u << 20))
        << "the keeper holds " << resident << " bytes for a text of " << textSize;
}

}  // namespace
