// The real program against hard input, unfriendly peers and faults: templates of any size
// and character pasted into its field, other clients taking the clipboard or asking for
// it badly, the X server going away, the info window hammered, clicks in quick bursts.
// Expected texts come from the plain reference build of the texts, not the program's code.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "close_requests.h"
#include "clipboard_client.h"
#include "clipboard_watch.h"
#include "palette/palette.h"
#include "picker_fixture.h"
#include "program_sentinel.h"
#include "picker_run.h"
#include "program_processes.h"
#include "reference_formats.h"
#include "standard_error_capture.h"
#include "window_lookup.h"
#include "window_manager_requests.h"
#include "x_input.h"
#include "x_resources.h"

#include <X11/keysym.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr auto WindowTimeout = 10s;
constexpr auto BurstTimeout = 30s;

class HostileTest : public PickerFixture {};

TEST_F(HostileTest, TemplatesOfAnySizeAndCharacterAreCopiedWhole)
{
    const std::string marks = "@@ && %% [[ [[R]] &[G]& %[B]% @[16bW]@ [H-R [";
    // It ends in a space, which a paste into the one-line field must keep.
    const std::string multiByte = "Grüße → [H-R][H-G][H-B] 🎨 日本語 [RG16]/[GB16] ünïcödé ";
    struct TemplateCase {
        const char* what;
        std::string text;
        bool incremental;   // too large for one property: must travel in INCR chunks
    };
    const TemplateCase cases[] = {
        {"empty", "", false},
        {"@, &, % and [", marks, false},
        {"multi-byte UTF-8", multiByte, false},
        {"1 MB of both", repeatedTo(marks + multiByte, 1 << 20), true},
        {"4 MB of both", repeatedTo(marks + multiByte, 4 << 20), true},
    };
    const int row = 4;       // base FF8000 lightened three tenths: (255, 166, 77)
    const int column = 12;
    clickAt(run, controlCentre(FormatYourStringOption));
    for (const TemplateCase& templateCase : cases) {
        SCOPED_TRACE(templateCase.what);
        ASSERT_TRUE(pasteTemplate(templateCase.text));
        ASSERT_TRUE(pick(row, column));

        const SelectionReply reply = peer.convert("UTF8_STRING", LargeTransferTimeout);
        ASSERT_EQ(reply.outcome, SelectionReply::Outcome::Answered);
        EXPECT_EQ(reply.incremental, templateCase.incremental);
        EXPECT_TRUE(sameText(reply.data, reference::expandTemplate(templateCase.text, paletteColor(row, column))));
        // Going back to sleep once a large text has been handed over is part of what is checked.
        EXPECT_TRUE(run.waitUntilIdle()) << "still busy after the copy";
    }
}

TEST_F(HostileTest, ClipboardTakenByAnotherClientBetweenPicksIsTakenBackByTheNextPick)
{
    clickAt(run, controlCentre(FormatHexOption));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> rowOf(0, PaletteRows - 1);
    std::uniform_int_distribution<int> columnOf(0, PaletteColumns - 1);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int row = rowOf(random);
        const int column = columnOf(random);
        ASSERT_TRUE(pick(row, column));
        EXPECT_TRUE(clipboardHolds(reference::formatText(HexFormat, paletteColor(row, column), "")));

        const std::string taken = "taken by another program, round " + std::to_string(round);
        ASSERT_TRUE(peer.takeClipboard(taken));
        ASSERT_TRUE(watch.awaitTakes(1));
        EXPECT_TRUE(clipboardHolds(taken));
        EXPECT_EQ(watch.takesSoFar(), 0) << "the program took the clipboard back without a click";
    }

    // The program no longer owns the clipboard, so at exit it leaves nothing behind to keep it.
    requestCloseAsPager(run.display(), run.mainWindow());
    EXPECT_EQ(run.waitForExit(5s), 0);
    EXPECT_TRUE(clipboardHolds("taken by another program, round 9"));
    EXPECT_TRUE(waitUntil([&] { return processesOf(QUORVEL_BINARY, run.server().displayName).empty(); }, 5s))
        << "a process of the program is still running";
}

TEST_F(HostileTest, RequestorsAskingForUnknownTargetsOrVanishingMidTransferDoNotHurtIt)
{
    const std::string templateText = repeatedTo("[R],[G],[B] [H-R][H-G][H-B] ", 1 << 20);
    clickAt(run, controlCentre(FormatYourStringOption));
    ASSERT_TRUE(pasteTemplate(templateText));
    ASSERT_TRUE(pick(30, 4));
    const std::string expected = reference::expandTemplate(templateText, paletteColor(30, 4));

    const std::string display = run.server().displayName;
    ClipboardClient stalled(display);        // reads the first chunk and never asks for more
    ASSERT_TRUE(stalled.beginIncrAndStall());
    ClipboardClient vanished(display);       // its window goes away in the middle of the transfer
    ASSERT_TRUE(vanished.beginIncrAndStall());
    vanished.vanish();
    ClipboardClient quitter(display);        // asks, then is gone before the answer
    quitter.requestWithoutWaiting();
    quitter.vanish();
    {
        ClipboardClient closed(display);     // its whole connection closes mid-transfer
        ASSERT_TRUE(closed.beginIncrAndStall());
    }
    // MULTIPLE without the list of pairs it needs is as unanswerable as an unknown target.
    for (const char* target : {"palette/png", "text/html", "QUORVEL_NO_SUCH_TARGET", "PIXMAP", "MULTIPLE"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(peer.convert(target).outcome, SelectionReply::Outcome::Refused);
    }

    EXPECT_TRUE(clipboardHolds(expected)) << "a well-behaved reader still gets the whole text";
    ASSERT_TRUE(pick(49, 18));
    EXPECT_TRUE(clipboardHolds(reference::expandTemplate(templateText, paletteColor(49, 18))));
    // Sleeping, with requestors gone in the middle of transfers, is part of what is checked.
    EXPECT_TRUE(run.waitUntilIdle()) << "busy with requestors that went away";
}

TEST_F(HostileTest, ClipboardManagerThatNeverAnswersDelaysTheEndOnlyBrieflyAndTheTextIsKept)
{
    ClipboardClient silentManager(run.server().displayName);   // owns the role, then never reads its requests
    ASSERT_TRUE(silentManager.becomeClipboardManager());
    ASSERT_TRUE(pick(4, 9));

    const auto closing = std::chrono::steady_clock::now();
    requestCloseAsPager(run.display(), run.mainWindow());
    EXPECT_EQ(run.waitForExit(10s), 0);
    // The program gives a silent manager 2 s; the rest is the keeper's start and the exit,
    // which a loaded machine can stretch by as much again. Waiting on the manager for good
    // would reach the 10 s above.
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 6s) << "the end waited too long for the manager";
    EXPECT_TRUE(clipboardHolds(reference::formatText(0, paletteColor(4, 9), "")));
}

void clickInClient(Display* display, Window window, ClientPoint point)
{
    const ScreenRect client = clientArea(display, window);
    movePointer(display, client.x + point.x, client.y + point.y);
    clickButton(display);
}

// Without PickerRun: the test's own connection must be closed before its server dies.
// Some compositors' managers (sway's Xwayland) answer SAVE_TARGETS with success, then serve
// nothing: the program must not take their word for it.
class ManagerThatKeepsNothingTest : public HostileTest {
protected:
    void TearDown() override
    {
        for (pid_t keeper : processesOf(QUORVEL_BINARY, run.server().displayName))
            kill(keeper, SIGKILL);
    }

    void endAndCheckTheTextIsKept(const std::function<void()>& end, int expectedStatus)
    {
        ClipboardClient manager(run.server().displayName);
        ASSERT_TRUE(manager.becomeClipboardManager());
        ASSERT_TRUE(pick(4, 9));
        end();
        ASSERT_TRUE(manager.awaitSaveRequest()) << "the program never asked the manager";
        manager.claimSavedButKeepNothing();
        EXPECT_EQ(run.waitForExit(10s), expectedStatus);
        EXPECT_TRUE(clipboardHolds(reference::formatText(0, paletteColor(4, 9), "")));
        EXPECT_EQ(processesOf(QUORVEL_BINARY, run.server().displayName).size(), 1u) << "one keeper";
    }
};

TEST_F(ManagerThatKeepsNothingTest, AfterACloseTheKeeperServesTheText)
{
    endAndCheckTheTextIsKept([&] { requestCloseAsPager(run.display(), run.mainWindow()); }, 0);
}

TEST_F(ManagerThatKeepsNothingTest, AfterSigtermTheKeeperServesTheText)
{
    endAndCheckTheTextIsKept([&] { kill(run.pid(), SIGTERM); }, 128 + SIGTERM);
}

TEST(HostileServer, XServerKilledWhileRunningEndsItPromptlyWithAMessageAndNothingLeft)
{
    struct RunningState {
        const char* what;
        std::function<bool(XServer&, Window)> enter;
    };
    const RunningState states[] = {
        {"idle", [](XServer&, Window) { return true; }},
        {"info window open",
         [](XServer& server, Window main) {
             clickInClient(server.display, main, controlCentre(InfoButton));
             return waitUntil([&] { return findWindowByTitle(server.display, InfoWindowTitle).has_value(); },
                              WindowTimeout);
         }},
        {"holding a copied text",
         [](XServer& server, Window main) {
             ClipboardWatch watch(server.displayName);
             clickInClient(server.display, main, swatchCentre(0, 9));
             return watch.awaitTakes(1);
         }},
    };
    const fs::path errorFile = fs::temp_directory_path() / ("quorvel-stderr-" + std::to_string(getpid()));
    for (const RunningState& state : states) {
        SCOPED_TRACE(state.what);
        XServer server;
        ASSERT_TRUE(startXServer(server));
        pid_t program = -1;
        {
            const StandardErrorCapture capture(errorFile);
            program = startProgram(server, {QUORVEL_BINARY});
        }
        std::optional<Window> main;
        const bool shown =
            waitUntil([&] { return (main = findWindowByTitle(server.display, MainWindowTitle)).has_value(); },
                      WindowTimeout);
        const bool entered = shown && state.enter(server, *main);

        XCloseDisplay(server.display);
        server.display = nullptr;
        kill(server.xvfbPid, SIGKILL);
        const std::optional<int> exitCode = waitForExit(program, 5s);
        const bool leftBehind = !waitUntil(
            [&] { return processesOf(QUORVEL_BINARY, server.displayName).empty(); }, 5s);
        if (!exitCode)
            endProcess(program);
        stopXServer(server);

        ASSERT_TRUE(shown) << "the main window never appeared";
        EXPECT_TRUE(entered);
        ASSERT_TRUE(exitCode) << "still running 5 s after its X server was killed";
        EXPECT_NE(*exitCode, 0) << "losing the X server was reported as success";
        EXPECT_NE(fileText(errorFile).find("lost the connection to the X server"), std::string::npos)
            << "standard error said: " << fileText(errorFile);
        EXPECT_FALSE(leftBehind) << "a process of the program outlived it";
    }
    fs::remove(errorFile);
}

TEST_F(HostileTest, InfoWindowOpenedAndClosedFiftyTimesInARowLeavesNothingBehind)
{
    Display* display = run.display();
    const CloseRequest closeWays[] = {
        UserCloseRequests[0],
        UserCloseRequests[1],
        {"Escape", [](Display* to, Window) { pressKeys(to, {XK_Escape}); }},
        {"a pager's close request", requestCloseAsPager},
    };
    // Baseline once every way has been through once: the first key the program handles makes
    // it an XKB client for good.
    const int warmUpCycles = static_cast<int>(std::size(closeWays));
    std::optional<ResourceCounts> afterWarmUp;
    for (int cycle = 0; cycle < 50; ++cycle) {
        const CloseRequest& closeWay = closeWays[cycle % std::size(closeWays)];
        SCOPED_TRACE("cycle " + std::to_string(cycle) + ", closed by " + closeWay.how);
        clickAt(run, controlCentre(InfoButton));
        std::optional<Window> info;
        ASSERT_TRUE(waitUntil([&] { return (info = findWindowByTitle(display, InfoWindowTitle)).has_value(); },
                              WindowTimeout));
        // Keys go to the active window, so the key presses wait for it.
        ASSERT_TRUE(waitUntil([&] { return activeWindow(display) == *info; }, WindowTimeout));
        closeWay.perform(display, *info);
        ASSERT_TRUE(waitUntil([&] { return !findWindowByTitle(display, InfoWindowTitle); }, WindowTimeout));
        // Until openbox has handed the focus back, the next click may still land on the old frame.
        ASSERT_TRUE(waitUntil([&] { return activeWindow(display) == run.mainWindow(); }, WindowTimeout));
        if (cycle == warmUpCycles - 1) {
            // A pick is handled after everything before it, the closing included.
            ASSERT_TRUE(pick(0, 0));
            afterWarmUp = xResourcesOf(display, run.pid());
            ASSERT_TRUE(afterWarmUp) << "the X server told nothing of the program's resources";
        }
    }

    ASSERT_TRUE(pick(0, 9));
    EXPECT_TRUE(clipboardHolds("255,0,0")) << "the main window takes clicks again";
    EXPECT_EQ(titledWindows(display), std::vector<Window>{run.mainWindow()});
    std::optional<ResourceCounts> atEnd;
    EXPECT_TRUE(waitUntil([&] { return (atEnd = xResourcesOf(display, run.pid())) == afterWarmUp; }, WindowTimeout))
        << "X resources grew over the later openings";
    EXPECT_EQ(atEnd, afterWarmUp);
}

TEST_F(HostileTest, DoubleClickOnInfoOpensOneWindowAndADoubleEscapeClosesOnlyIt)
{
    clickAt(run, controlCentre(InfoButton));
    clickAt(run, controlCentre(InfoButton));
    std::optional<Window> info;
    ASSERT_TRUE(waitUntil([&] { return (info = findWindowByTitle(run.display(), InfoWindowTitle)).has_value(); },
                          WindowTimeout));
    ASSERT_TRUE(waitUntil([&] { return activeWindow(run.display()) == *info; }, WindowTimeout));
    // DONATE's address is handed over only after both clicks have been handled, and the window
    // manager has then been asked to show any window they opened.
    clickInClient(run.display(), *info, controlCentre(DonateButton));
    ASSERT_TRUE(waitUntil([&] { return !links.recordedArguments().empty(); }, WindowTimeout))
        << "DONATE handed nothing over";
    ASSERT_TRUE(windowManagerCaughtUp(run.display()));
    EXPECT_EQ(titledWindows(run.display()).size(), 2u) << "the second click opened another window";

    // The second Escape reaches the main window, where Escape closes nothing.
    pressKeys(run.display(), {XK_Escape});
    pressKeys(run.display(), {XK_Escape});
    ASSERT_TRUE(waitUntil([&] { return !findWindowByTitle(run.display(), InfoWindowTitle); }, WindowTimeout));
    ASSERT_TRUE(waitUntil([&] { return activeWindow(run.display()) == run.mainWindow(); }, WindowTimeout));
    // The pick is handled after both Escapes.
    ASSERT_TRUE(pick(0, 9));
    EXPECT_TRUE(clipboardHolds("255,0,0"));
    EXPECT_FALSE(run.waitForExit(0ms)) << "the main window closed";
}

TEST_F(HostileTest, DoubleAndRapidClicksCopyOnceEachAndLeaveOneMarker)
{
    struct Swatch {
        int row;
        int column;
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<int> rowOf(0, PaletteRows - 1);
    std::uniform_int_distribution<int> columnOf(0, PaletteColumns - 1);
    std::vector<Swatch> burst;
    for (int click = 0; click < 40; ++click)
        burst.push_back({rowOf(random), columnOf(random)});
    struct ClickCase {
        const char* what;
        std::vector<Swatch> clicks;
    };
    const ClickCase cases[] = {
        {"double-click", {{10, 5}, {10, 5}}},
        {"40 clicks in a burst", burst},
        {"double-click on the marked swatch", {burst.back(), burst.back()}},
    };
    ASSERT_TRUE(pick(0, 0));   // a marker that the first double-click must move
    for (const ClickCase& clickCase : cases) {
        SCOPED_TRACE(clickCase.what);
        for (const Swatch& swatch : clickCase.clicks)
            clickAt(run, swatchCentre(swatch.row, swatch.column));
        EXPECT_TRUE(watch.awaitTakes(static_cast<int>(clickCase.clicks.size()), BurstTimeout))
            << "fewer copies than clicks: " << watch.takesSoFar() << " left over";
        const Swatch last = clickCase.clicks.back();
        EXPECT_TRUE(clipboardHolds(reference::formatText(0, paletteColor(last.row, last.column), "")));
        // A click beside the palette copies nothing and leaves the marker; the info window's
        // opening and closing after it shows that the program has handled every click.
        clickAt(run, PanelBackground);
        ASSERT_TRUE(infoWindowOpensAndCloses(run, InfoOpening::ClickOnInfo));
        EXPECT_EQ(watch.takesSoFar(), 0) << "more copies than clicks on swatches";
        EXPECT_TRUE(gridShowsMarkerOn(last.row, last.column));
    }
}

}  // namespace
