// quorvel-convert --pick on a private X server with openbox, on a 24-bit and a 16-bit
// screen: a window of known pixels is clicked through XTest once the command holds its grab,
// or read by --at without a click; Escape and a right click cancel and say so; a refused grab and a signal end it plainly; with --copy the
// text outlives the command, also when a signal comes while it is being handed over.
// Expected texts are worked out by hand from the pixels.

#include <gtest/gtest.h>

#include "click_delivery.h"
#include "clipboard_client.h"
#include "command_run.h"
#include "program_processes.h"
#include "x_input.h"
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Longest wait for a command to end. Past it finish() leaves the status empty, which fails the
// status comparisons below.
constexpr auto ExitTimeout = 10s;

// A row of solid stripes, each one pixel value, in a window the window manager leaves alone.
class Stripes {
public:
    // The position is in root coordinates and fixes the texts expected below: the centre of stripe
    // 0 is 100 + 60 / 2 = 130 across and 100 + 40 / 2 = 120 down, the "pixel 130,120" of the
    // readout.
    static constexpr int Left = 100;
    static constexpr int Top = 100;
    static constexpr int Width = 60;
    static constexpr int Height = 40;

    // Keeps the display pointer without owning it, so the connection must stay open until this
    // object is destroyed.
    Stripes(Display* display, const std::vector<unsigned long>& pixels) : display(display), pixels(pixels)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        window = XCreateWindow(display, DefaultRootWindow(display), Left, Top, Width * static_cast<int>(pixels.size()),
                               Height, 0, CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The pixel value is the child window's background, which the X server paints by
            // itself. The test needs no drawing code and no handling of expose events.
            const Window stripe = XCreateSimpleWindow(display, window, Width * static_cast<int>(i), 0, Width, Height, 0,
                                                      0, pixels[i]);
            XMapWindow(display, stripe);
        }
        // The children are mapped before their parent, so they come into view together with it.
        XMapRaised(display, window);
        XSync(display, False);
    }
    ~Stripes()
    {
        // Destroying the parent destroys the stripes inside it too.
        XDestroyWindow(display, window);
        XSync(display, False);
    }

    int centreX(std::size_t stripe) const { return Left + Width * static_cast<int>(stripe) + Width / 2; }
    int centreY() const { return Top + Height / 2; }

    // Once every stripe's pixel value is on the screen.
    bool shown() const
    {
        // Mapping a window does not mean it is painted yet. Polling the screen itself keeps a pick
        // from starting while something else still shows at a stripe's centre.
        return waitUntil(
            [&] {
                for (std::size_t i = 0; i < pixels.size(); ++i)
                    if (rawPixel(centreX(i), centreY()) != pixels[i])
                        return false;
                return true;
            },
            5s);
    }

private:
    unsigned long rawPixel(int x, int y) const
    {
        // An image of the root window includes the windows that lie on it, so this is the pixel as
        // shown, in the screen's own format.
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        // Wider than the pixel values in the tables below, so a failed read counts as not shown
        // yet and the polling goes on.
        if (!image)
            return ~0ul;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return pixel;
    }

    Display* display;
    std::vector<unsigned long> pixels;
    Window window = None;
};

// The last three lists run in parallel: entry i of each belongs to stripe i, so a new pixel needs
// an entry in both lists of texts.
struct ScreenCase {
    const char* screen;
    // Left empty, it stands for the 24-bit case: ready() expects depth 24 then and depth 16
    // otherwise.
    std::vector<std::string> xvfbArgs;
    std::vector<unsigned long> pixels;
    std::vector<std::string> rgb;        // --format rgb of each stripe
    // On the 24-bit screen each channel is rounded to 5, 6 and 5 bits. 0x010203 gives 0: 1 * 31 /
    // 255 = 0.12, 2 * 63 / 255 = 0.49 and 3 * 31 / 255 = 0.36 all round down.
    std::vector<std::string> word;       // --format 16bword of each stripe
};

// On a 5-6-5 screen the X server widens each channel by repeating its top bits, and the pick
// reports what it answers: 0x8410 is r5 16, g6 32, b5 16, shown as 132, 130, 132; 0x0003 is
// blue 3 << 3 | 3 >> 2 = 24, where exact rounding would give 25. The word read back is the
// pixel itself.
const ScreenCase Screens[] = {
    {"24-bit", {}, {0x3498DB, 0xFF1F00, 0x000000, 0xFFFFFF, 0x010203},
     {"52,152,219", "255,31,0", "0,0,0", "255,255,255", "1,2,3"},
     {"13531", "63744", "0", "65535", "0"}},
    {"16-bit", {"-screen", "0", "1280x1024x16"}, {0xF800, 0x07E0, 0x8410, 0x0841, 0xFFFF, 0x0003},
     {"255,0,0", "0,255,0", "132,130,132", "8,8,8", "255,255,255", "0,0,24"},
     {"63488", "2016", "33808", "2113", "65535", "3"}},
};

class PickSession {
public:
    explicit PickSession(const ScreenCase& screen) : screen(screen)
    {
        if (startXServer(server, screen.xvfbArgs))
            stripes.emplace(server.display, screen.pixels);
    }
    ~PickSession()
    {
        // The stripes' destructor still speaks to the server through its display. Left to the
        // automatic destruction of members, it would run only after stopXServer().
        stripes.reset();
        for (pid_t leftover : processesOf(QUORVEL_CONVERT_BINARY, server.displayName))
            kill(leftover, SIGKILL);   // a clipboard keeper left behind, ours alone
        stopXServer(server);
    }

    testing::AssertionResult ready()
    {
        // Comes first because the depth check below needs the display of a started server.
        if (!stripes)
            return testing::AssertionFailure() << "the X server did not start";
        if (DefaultDepth(server.display, DefaultScreen(server.display)) != (screen.xvfbArgs.empty() ? 24 : 16))
            return testing::AssertionFailure() << "the screen has depth " << DefaultDepth(server.display, 0);
        if (!stripes->shown())
            return testing::AssertionFailure() << "the stripes never showed";
        return testing::AssertionSuccess();
    }

    // `launcher` goes before the command on the command line (e.g. prlimit and its limits).
    std::unique_ptr<RunningCommand> startPick(const std::vector<std::string>& arguments,
                                              std::vector<std::string> launcher = {})
    {
        std::vector<std::string> argv = std::move(launcher);
        argv.insert(argv.end(), {QUORVEL_CONVERT_BINARY, "--pick"});
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<RunningCommand>(
            argv, environmentWith({"DISPLAY=" + server.displayName}, {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}));
    }

    // Starts a pick, and once the command holds its grab, clicks `button` on `stripe`.
    CommandOutcome pickWith(const std::vector<std::string>& arguments, std::size_t stripe, unsigned button = 1)
    {
        const std::unique_ptr<RunningCommand> command = startPick(arguments);
        // A click sent before the grab would go to the window beneath, and the command would then
        // wait for one that never comes. This is an expectation because a fatal assertion cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(waitForInputGrab(server.display)) << "the command never grabbed the pointer and keyboard";
        movePointer(server.display, stripes->centreX(stripe), stripes->centreY());
        clickButton(server.display, button);
        return command->finish(ExitTimeout);
    }

    const ScreenCase& screen;
    XServer server;
    std::optional<Stripes> stripes;
};

TEST(ConvertPick, LeftClickOrAPositionGivesThePixelOnEveryScreenDepth)
{
    for (const ScreenCase& screen : Screens) {
        SCOPED_TRACE(screen.screen);
        PickSession session(screen);
        ASSERT_TRUE(session.ready());
        for (std::size_t stripe = 0; stripe < screen.pixels.size(); ++stripe) {
            SCOPED_TRACE(testing::Message() << "stripe " << stripe);
            const CommandOutcome rgb = session.pickWith({"--format", "rgb"}, stripe);
            EXPECT_EQ(rgb.out, screen.rgb[stripe] + "\n");
            EXPECT_EQ(rgb.err, "");
            EXPECT_EQ(rgb.status, 0);
            EXPECT_EQ(session.pickWith({"--format", "16bword"}, stripe).out, screen.word[stripe] + "\n");
        }
        // --at reads the same pixels at once, with no grab and no click.
        for (std::size_t stripe = 0; stripe < screen.pixels.size(); ++stripe) {
            SCOPED_TRACE(testing::Message() << "stripe " << stripe << " by --at");
            const std::string at = std::to_string(session.stripes->centreX(stripe)) + "," +
                                   std::to_string(session.stripes->centreY());
            const CommandOutcome atPosition = session.startPick({"--at", at, "--format", "rgb"})->finish(ExitTimeout);
            EXPECT_EQ(atPosition.out, screen.rgb[stripe] + "\n");
            EXPECT_EQ(atPosition.err, "");
            EXPECT_EQ(atPosition.status, 0);
        }
        // Columns run from 0 to 1279 on a screen 1280 wide, so this is the first position past the
        // right edge, in a row that does exist.
        const CommandOutcome offScreen = session.startPick({"--at", "1280,0"})->finish(ExitTimeout);
        EXPECT_EQ(offScreen.err, "quorvel-convert: cannot pick: 1280,0 is off the screen, which is 1280x1024 pixels\n");
        EXPECT_EQ(offScreen.status, 1);
        const CommandOutcome readout = session.pickWith({}, 0);
        EXPECT_TRUE(readout.out.starts_with("Screen          pixel 130,120\nRGB             " + screen.rgb[0] + "\n"))
            << readout.out;
        // A click can reach a window of another client again only once the grab is gone.
        EXPECT_TRUE(waitForClickDelivery(session.server.display)) << "the grab outlived the pick";
    }
}

TEST(ConvertPick, EscapeOrRightClickCancelsAndSaysSo)
{
    const std::string cancelled = "quorvel-convert: the pick was cancelled\n";
    PickSession session(Screens[0]);
    ASSERT_TRUE(session.ready());
    const CommandOutcome rightClick = session.pickWith({"--format", "rgb"}, 1, 3);
    EXPECT_EQ(rightClick.out, "");
    EXPECT_EQ(rightClick.err, cancelled);
    EXPECT_EQ(rightClick.status, 1);

    // Started by hand, because pickWith() always clicks, and here the key alone must end the pick.
    const std::unique_ptr<RunningCommand> command = session.startPick({"--format", "rgb"});
    ASSERT_TRUE(waitForInputGrab(session.server.display));
    pressKeys(session.server.display, {XK_Escape});
    const CommandOutcome escape = command->finish(ExitTimeout);
    EXPECT_EQ(escape.out, "");
    EXPECT_EQ(escape.err, cancelled);
    EXPECT_EQ(escape.status, 1);
    EXPECT_TRUE(waitForClickDelivery(session.server.display)) << "the grab outlived the pick";
}

TEST(ConvertPick, GrabHeldByAnotherProgramIsReportedInOneLine)
{
    PickSession session(Screens[0]);
    ASSERT_TRUE(session.ready());
    Display* display = session.server.display;
    // The test's own connection plays the other program. It takes only the pointer, which is what
    // the message must name, and holds it until the command has ended.
    ASSERT_EQ(XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XSync(display, False);
    const CommandOutcome outcome = session.startPick({})->finish(ExitTimeout);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quorvel-convert: cannot pick: the X server refused the grab: another program holds the "
                           "pointer\n");
    EXPECT_EQ(outcome.status, 1);
    XUngrabPointer(display, CurrentTime);
}

// Five descriptors: the standard streams and the two ends of the pipe that hears end
// signals, none left for the X connection. The command must say that, not blame the display.
TEST(ConvertPick, WithNoDescriptorLeftForTheDisplayTheShortageIsSaid)
{
#if defined(QUORVEL_SANITIZED_BUILD)
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own (its log, the memory map)";
#endif
    PickSession session(Screens[0]);
    ASSERT_TRUE(session.ready());
    const CommandOutcome outcome =
        session.startPick({"--at", "0,0"}, {"prlimit", "--nofile=5", "--"})->finish(ExitTimeout);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quorvel-convert: cannot pick: too many open files to connect to the X display \"" +
                               session.server.displayName + "\"\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST(ConvertPick, SignalDuringTheGrabEndsWithItsStatusAndLetsTheGrabGo)
{
    PickSession session(Screens[0]);
    ASSERT_TRUE(session.ready());
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        const std::unique_ptr<RunningCommand> command = session.startPick({"--copy"});
        ASSERT_TRUE(waitForInputGrab(session.server.display));
        kill(command->pid(), signalNumber);
        const CommandOutcome outcome = command->finish(ExitTimeout);
        // SIGHUP gives 129, SIGINT 130 and SIGTERM 143. The outcome reads the same whether the
        // command exits with that number or dies of the signal.
        EXPECT_EQ(outcome.status, 128 + signalNumber);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(waitForClickDelivery(session.server.display)) << "the grab outlived the command";
    }
}

TEST(ConvertPick, CopiedTextOutlivesTheCommandUntilAnotherProgramTakesTheClipboard)
{
    PickSession session(Screens[0]);
    ASSERT_TRUE(session.ready());
    const std::string& displayName = session.server.displayName;
    const CommandOutcome outcome = session.pickWith({"--copy", "--format", "hex#"}, 0);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "#3498DB\n");

    // Connects only after the command has ended, so the text can come only from what the command
    // left behind.
    ClipboardClient laterProgram(displayName);
    EXPECT_EQ(laterProgram.readText(), "#3498DB") << "the copied text was lost with the command";
    ASSERT_TRUE(laterProgram.takeClipboard("replaced by another program"));
    // The keeper learns of its loss from the X server and ends a little later, hence the polling
    // rather than a single look.
    EXPECT_TRUE(waitUntil([&] { return processesOf(QUORVEL_CONVERT_BINARY, displayName).empty(); }, ExitTimeout))
        << "the process keeping the text stays after the clipboard was taken over";
}

TEST(ConvertPick, SignalWhileHandingOverFinishesTheHandOverThenEndsWithItsStatus)
{
    PickSession session(Screens[0]);
    ASSERT_TRUE(session.ready());
    ClipboardClient manager(session.server.displayName);
    // The manager must be in place before the command looks for one.
    ASSERT_TRUE(manager.becomeClipboardManager());
    // pickWith() would not return before the command ended, while the command waits for the
    // manager, which is played by this same thread.
    const std::unique_ptr<RunningCommand> command = session.startPick({"--copy", "--format", "rgb"});
    ASSERT_TRUE(waitForInputGrab(session.server.display));
    movePointer(session.server.display, session.stripes->centreX(1), session.stripes->centreY());
    clickButton(session.server.display);
    ASSERT_TRUE(manager.awaitSaveRequest()) << "the command never offered its text to the clipboard manager";
    // Sent between the request to save and the manager's answer, the moment when ending at once
    // would lose the text.
    kill(command->pid(), SIGTERM);
    EXPECT_EQ(manager.keepSavedText(), "255,31,0");
    const CommandOutcome outcome = command->finish(ExitTimeout);
    EXPECT_EQ(outcome.status, 128 + SIGTERM);
    EXPECT_EQ(outcome.out, "255,31,0\n");
    // The manager itself must own the clipboard, so a text kept alive by a process of the command
    // would not pass.
    EXPECT_EQ(manager.clipboardOwner(), manager.window()) << "the clipboard manager does not hold the text";
}

}  // namespace
