// The info window of the real program under openbox: where it opens, what its frame offers,
// that the main window takes nothing while it is open, what its links and DONATE hand to
// the desktop's handler, how the links light up, and how it closes again and again.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "build_settings.h"
#include "clipboard_client.h"
#include "close_requests.h"
#include "control_pixels.h"
#include "fake_link_handler.h"
#include "picker_run.h"
#include "window_lookup.h"
#include "window_manager_requests.h"
#include "x_input.h"
#include "x_properties.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Upper bounds for the polling below. The steps that open, place or close a window get the longer
// limit, while a link's change of colour must show within the shorter one.
constexpr auto WindowTimeout = 5s;
constexpr auto ReactionTimeout = 2s;
constexpr auto ClipboardTimeout = 5s;
// The fake handler sleeps 5 s after each call; the program must answer well before that.
constexpr auto ResponseWhileHandlerSleeps = 1s;

// Looked for with nearColour, so a pixel close to the value counts; text need not contain the
// exact colour.
constexpr Rgb Black{0, 0, 0};
constexpr Rgb LinkBlue{0, 0, 255};

// Client areas of the main window's INFO button and of the info window's links.
constexpr ScreenRect InfoButtonBox = controlBox(InfoButton);
// These boxes are relative to the info window's client area. Its corner on the screen has to be
// added before a box is read or clicked.
constexpr ScreenRect WebLinkBox = controlBox(WebPageLink);
constexpr ScreenRect EmailLinkBox = controlBox(EmailLink);
constexpr ScreenRect DonateButtonBox = controlBox(DonateButton);   // the last control drawn

// What a pick on the pure red swatch copies in the initial format.
constexpr std::string_view RedInInitialFormat = "255,0,0";

constexpr std::string_view OtherProgramsText = "kept by another program";

// The pointer has to be in place before the button goes down, since the click lands wherever the
// pointer is. A click that is not let through marks the test failed but does not end it, so the
// caller goes on to its own checks.
void clickAt(Display* display, ScreenPoint point)
{
    movePointer(display, point.x, point.y);
    EXPECT_TRUE(clickButton(display)) << "the click at " << point << " was never let through";
}

// GoogleTest builds a new fixture for each test, so every test starts its own program and its own
// link handler. No clipboard text, format choice or recorded address carries over from one test to
// the next.
class InfoWindowTest : public testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests may rely on a
    // ready handler and an open main window.
    void SetUp() override
    {
        ASSERT_TRUE(links.ready()) << "no temporary directory for the fake xdg-open";
        ASSERT_TRUE(run.waitForMainWindow());
    }

    Display* display() const { return run.display(); }

    // Reads the main window's client corner on every call. With that corner at (500, 300), client
    // point (10, 20) becomes (510, 320).
    ScreenPoint onScreen(int clientX, int clientY) const
    {
        return {run.client().x + clientX, run.client().y + clientY};
    }
    ScreenPoint onScreen(ClientPoint point) const { return onScreen(point.x, point.y); }

    ScreenPoint infoButtonCentre() const
    {
        return onScreen(controlCentre(InfoButton));
    }

    // Looks the window up by its title on each call and keeps no handle, so an empty result means
    // that no such window is there now. The waits for opening and for closing both build on this.
    std::optional<Window> infoWindow() const { return findWindowByTitle(display(), InfoWindowTitle); }

    // Asks for the client area each time, because the window manager may still move a window that
    // has just opened. A point kept from an earlier call could then miss its control.
    ScreenPoint inInfoWindow(Window info, int clientX, int clientY) const
    {
        const ScreenRect client = clientArea(display(), info);
        return {client.x + clientX, client.y + clientY};
    }
    ScreenPoint inInfoWindow(Window info, ClientPoint point) const { return inInfoWindow(info, point.x, point.y); }

    std::optional<Window> activeWindow() const
    {
        // The leading :: is needed: without it the name would find this member, which takes no
        // argument, and the call would not compile.
        return ::activeWindow(display());
    }

    // Clicks INFO at `pointer` and waits until the info window shows, drawn and active.
    std::optional<Window> openInfoWindowWithPointerAt(ScreenPoint pointer)
    {
        clickAt(display(), pointer);
        return waitForInfoWindow();
    }

    // Tab to INFO and Space, in a run where no control has had the focus yet.
    std::optional<Window> openInfoWindowFromTheKeyboardWithPointerAt(ScreenPoint pointer)
    {
        // The pointer is placed before any key is pressed, because the window takes its position
        // from the pointer even when it is opened from the keyboard.
        movePointer(display(), pointer.x, pointer.y);
        // Keys go to the window that has the focus. Sent before the main window is active, Tab and
        // Space could be lost and INFO would never be pressed.
        if (!waitUntil([&] { return activeWindow() == run.mainWindow(); }, WindowTimeout))
            return std::nullopt;
        pressKeys(display(), {XK_Tab});
        pressKeys(display(), {XK_space});
        return waitForInfoWindow();
    }

    // Waits in three stages: the window exists, it is active, its last control is drawn. Only a
    // window that never appears gives an empty result; a failure in the later stages marks the
    // test failed but still returns the window.
    std::optional<Window> waitForInfoWindow()
    {
        std::optional<Window> info;
        if (!waitUntil([&] { return (info = infoWindow()).has_value(); }, WindowTimeout))
            return std::nullopt;
        EXPECT_TRUE(waitUntil([&] { return activeWindow() == info; }, WindowTimeout))
            << "the info window never became active";
        // Works out the place of DONATE again on every poll, so the right pixels are read even if
        // the window moves while it is being waited for.
        const auto donateButton = [&] {
            const ScreenPoint corner = inInfoWindow(*info, DonateButtonBox.x, DonateButtonBox.y);
            return readScreen(display(), {corner.x, corner.y, DonateButtonBox.width, DonateButtonBox.height});
        };
        // DONATE is drawn last, so once it shows as a raised button the rest of the window is
        // drawn too, and callers can read pixels straight away.
        EXPECT_TRUE(waitUntil([&] { return showsRaisedButton(donateButton()); }, WindowTimeout))
            << "the info window was never drawn: DONATE shows " << donateButton();
        return info;
    }

    testing::AssertionResult infoWindowCloses(std::chrono::milliseconds timeout = WindowTimeout) const
    {
        if (waitUntil([&] { return !infoWindow(); }, timeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the info window is still open after " << timeout.count() << " ms";
    }

    // Also waits for openbox to take the closed window's frame away: until then a click
    // meant for the main window may land on it.
    testing::AssertionResult infoWindowClosesBackToTheMainWindow() const
    {
        // The result is negated to test for failure and then returned as it is, so the caller
        // still sees how long the wait lasted.
        if (testing::AssertionResult closed = infoWindowCloses(); !closed)
            return closed;
        if (!waitUntil([&] { return activeWindow() == run.mainWindow(); }, WindowTimeout))
            return testing::AssertionFailure() << "the main window did not become active again";
        return testing::AssertionSuccess();
    }

    // Compares the corner of the frame, not of the client area, so title bar and borders count as
    // part of the window. It polls because the window manager may place or move the window after
    // it first appears.
    testing::AssertionResult frameCornerSettlesAt(Window window, ScreenPoint expected) const
    {
        // Kept outside the polling so that the failure message can tell a frame in the wrong place
        // from one that was never found.
        std::optional<ScreenRect> frame;
        if (waitUntil([&] { return (frame = frameArea(display(), window)) && frame->x == expected.x &&
                                   frame->y == expected.y; },
                      WindowTimeout))
            return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << "the frame's top-left corner should be at " << expected << ", the frame is ";
        if (frame)
            failure << *frame;
        else
            failure << "missing";
        return failure;
    }

    // Presses DONATE in the open info window and waits until its address reaches the link
    // handler: the program hands it over only once it has handled everything sent before the
    // press, the window manager's messages included.
    testing::AssertionResult donatePressHandled(Window info)
    {
        // The window manager has to catch up before the press. Otherwise a message it has yet to
        // send could reach the program after DONATE, and the press would no longer prove that the
        // message had been handled.
        if (!windowManagerCaughtUp(display()))
            return testing::AssertionFailure() << "the window manager did not answer";
        // Counted before the click, so addresses handed over earlier cannot pass for this one.
        // With three recorded so far, the wait ends only when a fourth arrives.
        const std::size_t handedOver = links.recordedArguments().size();
        clickAt(display(), inInfoWindow(info, controlCentre(DonateButton)));
        if (!waitUntil([&] { return links.recordedArguments().size() > handedOver; }, WindowTimeout))
            return testing::AssertionFailure() << "DONATE handed nothing to the link handler";
        return testing::AssertionSuccess();
    }

    // A timeout of zero asks for the state at this moment instead of waiting for the program to
    // end.
    bool programRunning() { return !run.waitForExit(0ms); }

    // Picks the pure red swatch and waits until its text reaches the clipboard.
    testing::AssertionResult pickingRedCopiesIt(ClipboardClient& reader)
    {
        // Expects the program to be in its initial format still. The clipboard may hold the
        // earlier owner's text for a while after the click, so reading is repeated until the red
        // text appears; the last text read goes into the failure message.
        clickAt(display(), onScreen(RedSwatchCentre));
        std::optional<std::string> held;
        if (waitUntil([&] { return (held = reader.readText(1s)) == RedInInitialFormat; }, ClipboardTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "picking red put " << (held ? "\"" + *held + "\"" : "nothing readable")
                                           << " on the clipboard";
    }

    // Must stay declared before `run`. Members are initialised in this order, and the program is
    // started with the path entry that the handler provides; on the way out the program's object
    // goes first and the handler's last.
    FakeLinkHandler links;
    PickerRun run{{}, {links.pathEntry()}};
};

// The three presses lie up to 45 pixels apart across and 15 down, so a window placed by the button
// instead of the pointer would fail at least two of them. Each round must close the window again,
// or the next click on INFO would not open one.
TEST_F(InfoWindowTest, OpensWithItsFrameCorner360LeftOfAnd500AboveThePointer)
{
    struct Press {
        const char* where;
        int clientX;   // on the INFO button, in the main window's client area
        int clientY;
    };
    const Press presses[] = {
        {"near INFO's top-left corner", InfoButtonBox.x + 2, InfoButtonBox.y + 2},
        {"INFO's centre", InfoButtonBox.x + 25, InfoButtonBox.y + 10},
        {"near INFO's bottom-right corner", InfoButtonBox.x + 47, InfoButtonBox.y + 17},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.where);
        const ScreenPoint pointer = onScreen(press.clientX, press.clientY);
        const std::optional<Window> info = openInfoWindowWithPointerAt(pointer);
        ASSERT_TRUE(info) << "no window titled \"" << InfoWindowTitle << "\" appeared";

        // The position is awaited before the size and the active window are read, so those two are
        // checked on a window that has settled.
        EXPECT_TRUE(frameCornerSettlesAt(*info, {pointer.x - 360, pointer.y - 500}));
        const ScreenRect client = clientArea(display(), *info);
        EXPECT_EQ(client.width, 380);
        EXPECT_EQ(client.height, 520);
        EXPECT_EQ(activeWindow(), info) << "the info window did not become the active window";

        pressKeys(display(), {XK_Escape});
        ASSERT_TRUE(infoWindowClosesBackToTheMainWindow());
    }
}

TEST_F(InfoWindowTest, OpenedFromTheKeyboardStandsByThePointerNotByTheButton)
{
    // From here the frame's corner belongs at (640, 400), since 1000 - 360 = 640 and 900 - 500 =
    // 400. The keyboard is used because a click would force the pointer onto INFO.
    const ScreenPoint pointer{1000, 900};   // far right of and below INFO
    const std::optional<Window> info = openInfoWindowFromTheKeyboardWithPointerAt(pointer);
    ASSERT_TRUE(info) << "Tab and Space did not open the info window";

    EXPECT_TRUE(frameCornerSettlesAt(*info, {pointer.x - 360, pointer.y - 500}));
}

TEST_F(InfoWindowTest, NearTheScreensTopLeftCornerItMovesOntoTheScreen)
{
    // Asked at (-60, -80), the least move that keeps it whole puts its corner on the screen's.
    const ScreenPoint pointer{300, 420};
    const std::optional<Window> info = openInfoWindowFromTheKeyboardWithPointerAt(pointer);
    ASSERT_TRUE(info) << "Tab and Space did not open the info window";

    EXPECT_TRUE(frameCornerSettlesAt(*info, {0, 0}));
}

// _MOTIF_WM_HINTS: which functions and title bar parts a window asks the window manager for.
enum MotifField { MotifFunctions = 1, MotifDecorations = 2 };
// A bit has a meaning only together with its field: 16 is maximising among the functions but the
// window menu among the decorations, and 32 is closing in one and the minimise button in the
// other.
enum MotifBit : long {
    FunctionResize = 2,
    FunctionMinimise = 8,
    FunctionMaximise = 16,
    FunctionClose = 32,
    DecorationMenu = 16,
    DecorationMinimiseButton = 32,
    DecorationMaximiseButton = 64,
};

TEST_F(InfoWindowTest, AsksForATitleBarWithOnlyTheWindowMenuAndClosing)
{
    const std::optional<Window> info = openInfoWindowWithPointerAt(infoButtonCentre());
    ASSERT_TRUE(info);
    const Window main = run.mainWindow();
    const auto motifHints = [&](Window window) {
        return typedProperty(display(), window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS", 5);
    };
    // The property is read as five values, and both sizes are asserted before any row uses a
    // MotifField as an index into them.
    const std::vector<long> infoHints = motifHints(*info);
    const std::vector<long> mainHints = motifHints(main);
    ASSERT_EQ(infoHints.size(), 5u) << "the info window asks nothing of the window manager";
    ASSERT_EQ(mainHints.size(), 5u);

    // The main window asks for everything the info window must not have, so each row can tell.
    struct Asked {
        const char* what;
        MotifField field;
        long bit;
        bool byInfoWindow;
        bool byMainWindow;
    };
    const Asked askedFor[] = {
        {"closing", MotifFunctions, FunctionClose, true, true},
        {"minimising", MotifFunctions, FunctionMinimise, false, true},
        {"maximising", MotifFunctions, FunctionMaximise, false, true},
        {"resizing", MotifFunctions, FunctionResize, false, true},
        {"window menu", MotifDecorations, DecorationMenu, true, true},
        {"minimise button", MotifDecorations, DecorationMinimiseButton, false, true},
        {"maximise button", MotifDecorations, DecorationMaximiseButton, false, true},
    };
    for (const Asked& asked : askedFor) {
        SCOPED_TRACE(asked.what);
        // Masking leaves either zero or the bit itself, so the result is compared with zero first;
        // minimising, for example, would leave 8, not 1.
        EXPECT_EQ((infoHints[asked.field] & asked.bit) != 0, asked.byInfoWindow);
        EXPECT_EQ((mainHints[asked.field] & asked.bit) != 0, asked.byMainWindow);
    }

    // What openbox then allows. It offers minimising to every window whatever the window
    // asks, so that one cannot be checked here.
    std::vector<std::string> infoActions;
    // The window manager sets this property itself, possibly some time after the window appears,
    // so an empty list means not yet and the reading is repeated.
    ASSERT_TRUE(waitUntil(
        [&] { return !(infoActions = atomListProperty(display(), *info, "_NET_WM_ALLOWED_ACTIONS", 64)).empty(); },
        WindowTimeout));
    const std::vector<std::string> mainActions = atomListProperty(display(), main, "_NET_WM_ALLOWED_ACTIONS", 64);
    const auto allows = [](const std::vector<std::string>& actions, const char* action) {
        return std::ranges::find(actions, action) != actions.end();
    };
    struct Allowed {
        const char* action;
        bool onInfoWindow;
        bool onMainWindow;
    };
    const Allowed allowed[] = {
        {"_NET_WM_ACTION_CLOSE", true, true},
        {"_NET_WM_ACTION_MAXIMIZE_HORZ", false, true},
        {"_NET_WM_ACTION_MAXIMIZE_VERT", false, true},
    };
    for (const Allowed& action : allowed) {
        SCOPED_TRACE(action.action);
        EXPECT_EQ(allows(infoActions, action.action), action.onInfoWindow);
        EXPECT_EQ(allows(mainActions, action.action), action.onMainWindow);
    }
    EXPECT_FALSE(allows(infoActions, "_NET_WM_ACTION_RESIZE")) << "the info window can be resized";
}

TEST_F(InfoWindowTest, SharesTheMainWindowsIconAndBackground)
{
    const std::optional<Window> info = openInfoWindowWithPointerAt(infoButtonCentre());
    ASSERT_TRUE(info);

    // Each image in _NET_WM_ICON is a width, a height and then one value per pixel. Four sizes
    // need 8 values for the dimensions, written here as 2 + 6, and 69120 for the pixels: 69128 in
    // all.
    constexpr long IconValues = 2 + 256 * 256 + 48 * 48 + 32 * 32 + 16 * 16 + 6;   // room for every size
    const std::vector<long> mainIcon = cardinalProperty(display(), run.mainWindow(), "_NET_WM_ICON", IconValues);
    // Without this check two windows that both lack an icon would compare as equal and pass.
    EXPECT_FALSE(mainIcon.empty()) << "the main window has no icon";
    EXPECT_EQ(cardinalProperty(display(), *info, "_NET_WM_ICON", IconValues), mainIcon);

    const ScreenRect client = clientArea(display(), *info);
    const Rgb bareInfoWindow = readScreenPixel(display(), client.x + 370, client.y + 440);
    EXPECT_EQ(bareInfoWindow, run.pixelAt(300, 135)) << "compared with an empty stretch of the main window's panel";
}

TEST_F(InfoWindowTest, WhileOpenNothingElseReachesTheProgram)
{
    ClipboardClient otherProgram(run.server().displayName);
    ASSERT_TRUE(otherProgram.connected());
    ASSERT_TRUE(otherProgram.takeClipboard(std::string(OtherProgramsText)));
    // Left of the main window, so that the info window covers none of it.
    const std::optional<Window> info = openInfoWindowFromTheKeyboardWithPointerAt({420, 620});
    ASSERT_TRUE(info);
    const std::optional<ScreenRect> frame = frameArea(display(), *info);
    ASSERT_TRUE(frame);
    // The pointer at x 420 puts the frame's left edge at 60, and the 380 pixels of client width
    // end near 440. The clicks on the main window rely on nothing covering it, so this is checked
    // and not assumed.
    ASSERT_LT(frame->x + frame->width, run.client().x) << "the info window covers part of the main window";

    struct Attempt {
        const char* what;
        std::function<void()> perform;
    };
    const Attempt attempts[] = {
        {"click on the main window's red swatch", [&] { clickAt(display(), onScreen(RedSwatchCentre)); }},
        {"click on the main window's INFO", [&] { clickAt(display(), infoButtonCentre()); }},
        {"click on the main window's close button",
         [&] {
             const std::optional<ScreenRect> button = closeButtonArea(display(), run.mainWindow());
             // A fatal failure inside a lambda leaves only that lambda. The loop below still goes
             // on to its own checks for this attempt.
             ASSERT_TRUE(button) << "no close button found on the main window's frame";
             clickAt(display(), {button->x + button->width / 2, button->y + button->height / 2});
         }},
        {"close request for the main window",
         [&] { requestCloseAsPager(display(), run.mainWindow()); }},
        {"click on a help text", [&] { clickAt(display(), inInfoWindow(*info, 40, 92)); }},
        {"click on the help frame's caption", [&] { clickAt(display(), inInfoWindow(*info, 30, 57)); }},
        {"click on the bare info window", [&] { clickAt(display(), inInfoWindow(*info, 370, 440)); }},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.what);
        attempt.perform();
        // Nothing is supposed to happen after an attempt, so there is no change to wait for. A
        // DONATE press that arrives shows that the attempt before it has been handled, and only
        // then do the checks below mean anything.
        ASSERT_TRUE(donatePressHandled(*info));
        ASSERT_TRUE(programRunning()) << "the program ended";
        // The main window and the info window are the two. A second info window would raise the
        // count, and a closed window would lower it.
        EXPECT_EQ(titledWindows(display()).size(), 2u) << "a window opened or closed";
        EXPECT_TRUE(infoWindow()) << "the info window closed";
        EXPECT_EQ(otherProgram.readText(), OtherProgramsText) << "the clipboard was taken";
    }
}

TEST_F(InfoWindowTest, LinksAndDonateHandTheirAddressOnEveryPress)
{
    const std::optional<Window> info = openInfoWindowWithPointerAt(infoButtonCentre());
    ASSERT_TRUE(info);

    struct Target {
        const char* what;
        int clientX;   // in the info window's client area
        int clientY;
        const char* address;
    };
    const Target targets[] = {
        {"web link, on its text", 20, 492, QUORVEL_WEB_PAGE_ADDRESS},
        {"web link, far end of its box", 243, 498, QUORVEL_WEB_PAGE_ADDRESS},
        {"e-mail link", 20, 507, "mailto:" QUORVEL_EMAIL_ADDRESS},
        {"DONATE", 315, 500, QUORVEL_DONATION_PAGE_ADDRESS},
    };
    // The second press comes while the handler started by the first is still asleep, so it also
    // shows that a running handler does not hold up the next address.
    constexpr int PressesEach = 2;
    std::vector<std::string> expected;
    for (const Target& target : targets) {
        for (int press = 1; press <= PressesEach; ++press) {
            SCOPED_TRACE(testing::Message() << target.what << ", press " << press);
            clickAt(display(), inInfoWindow(*info, target.clientX, target.clientY));
            expected.emplace_back(target.address);
            // Waits for at least the expected number, so a surplus address does not run into the
            // timeout but is reported by the full comparison below, which also checks the order.
            EXPECT_TRUE(waitUntil([&] { return links.recordedArguments().size() >= expected.size(); },
                                  ResponseWhileHandlerSleeps))
                << "the handler was not called in time";
            // A second hand-over of one press shows here, or at the latest after the next press.
            ASSERT_EQ(links.recordedArguments(), expected);
            ASSERT_TRUE(infoWindow()) << "the info window closed";
        }
    }

    // Every handler started above is still asleep; the program must not be waiting for them.
    pressKeys(display(), {XK_Escape});
    EXPECT_TRUE(infoWindowCloses(ResponseWhileHandlerSleeps));
}

TEST_F(InfoWindowTest, LinkTextIsBlueOnlyWhileThePointerIsOverItsBox)
{
    const std::optional<Window> info = openInfoWindowWithPointerAt(infoButtonCentre());
    ASSERT_TRUE(info);
    const ScreenRect client = clientArea(display(), *info);
    // Tells a link's colour from its pixels: exactly one of black and blue must occur in the box.
    // Both or neither gives "unclear", which matches no row below, so a half-drawn link only makes
    // the polling go on.
    const auto linkShows = [&](const ScreenRect& box) {
        const ScreenBlock pixels =
            readScreen(display(), {client.x + box.x, client.y + box.y, box.width, box.height});
        const bool black = std::ranges::any_of(pixels.pixels, [](Rgb pixel) { return nearColour(pixel, Black); });
        const bool blue = std::ranges::any_of(pixels.pixels, [](Rgb pixel) { return nearColour(pixel, LinkBlue); });
        return black == blue ? "unclear" : blue ? "blue" : "black";
    };

    struct Hover {
        const char* where;
        int clientX;
        int clientY;
        const char* webLink;
        const char* emailLink;
    };
    // The order of the rows matters, since each move starts where the last one ended. Going
    // straight from one link to the other must darken the first and light the second, and y 560
    // lies outside the client area, which is 520 high, so there the pointer leaves the window
    // altogether.
    const Hover hovers[] = {
        {"bare window", 370, 440, "black", "black"},
        {"web link's text", 20, 492, "blue", "black"},
        {"e-mail link's text, right below", 20, 507, "black", "blue"},
        {"web link's box past its text", 240, 490, "blue", "black"},
        {"just right of the web link's box", 247, 490, "black", "black"},
        {"e-mail link's box past its text", 190, 510, "black", "blue"},
        {"straight out of the window, below it", 20, 560, "black", "black"},
        {"e-mail link's text again", 20, 507, "black", "blue"},
        {"just below the e-mail link's box", 20, 516, "black", "black"},
    };
    // The window manager may still be settling the new window (focus, stacking); motion in
    // that time may reach the window before it knows what lies under the pointer.
    ASSERT_TRUE(windowManagerCaughtUp(display()));
    for (const Hover& hover : hovers) {
        SCOPED_TRACE(hover.where);
        movePointer(display(), client.x + hover.clientX, client.y + hover.clientY);
        // The comparison goes through string_view so that the texts are compared and not their
        // addresses.
        EXPECT_TRUE(waitUntil([&] { return linkShows(WebLinkBox) == std::string_view(hover.webLink) &&
                                           linkShows(EmailLinkBox) == std::string_view(hover.emailLink); },
                              ReactionTimeout))
            << "web link shows " << linkShows(WebLinkBox) << ", e-mail link shows " << linkShows(EmailLinkBox);
    }
}

TEST_F(InfoWindowTest, EachWayOfClosingClosesOnlyItAndPicksWorkAgain)
{
    ClipboardClient otherProgram(run.server().displayName);
    ASSERT_TRUE(otherProgram.connected());

    struct Closing {
        const char* how;
        // The window is passed in because the close button has to be found on its frame. The two
        // keyboard ways ignore it and act on whichever window has the focus.
        std::function<void(Window)> perform;
    };
    const Closing closings[] = {
        {"close button",
         [&](Window info) {
             const std::optional<ScreenRect> button = closeButtonArea(display(), info);
             ASSERT_TRUE(button) << "no close button found on the info window's frame";
             clickAt(display(), {button->x + button->width / 2, button->y + button->height / 2});
         }},
        {"Alt+F4", [&](Window) { pressKeys(display(), {XK_Alt_L, XK_F4}); }},
        {"Escape", [&](Window) { pressKeys(display(), {XK_Escape}); }},
    };
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.how);
        // Puts a different text on the clipboard in every round. Otherwise the red text copied in
        // the round before would still be there, and the pick at the end would pass without
        // copying anything.
        ASSERT_TRUE(otherProgram.takeClipboard(std::string(OtherProgramsText)));
        const std::optional<Window> info = openInfoWindowWithPointerAt(infoButtonCentre());
        ASSERT_TRUE(info);
        // Opening only records a window that never became active and carries on. Here that has to
        // end the test, because Alt+F4 and Escape would otherwise go to another window.
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == info; }, WindowTimeout))
            << "the info window never became active";

        closing.perform(*info);
        ASSERT_TRUE(infoWindowClosesBackToTheMainWindow());
        EXPECT_TRUE(pickingRedCopiesIt(otherProgram));
        ASSERT_TRUE(programRunning()) << "the program ended";
        EXPECT_TRUE(findWindowByTitle(display(), MainWindowTitle)) << "the main window is gone";
    }
}

TEST_F(InfoWindowTest, OpensAndClosesTwentyTimesEachTimeAtTheNewPointer)
{
    constexpr int Rounds = 20;
    // The offsets stay between 2 and 47 across and 2 and 17 down, within the span of the presses
    // in the first test. Round index 7 gives 49 % 46 = 3 and 35 % 16 = 3, so the pointer is 5
    // pixels in from the left and the top. As 7 and 46 share no factor, no column comes twice in
    // 20 rounds.
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round + 1);
        // A different point of the INFO button each round.
        const ScreenPoint pointer =
            onScreen(InfoButtonBox.x + 2 + (round * 7) % 46, InfoButtonBox.y + 2 + (round * 5) % 16);
        const std::optional<Window> info = openInfoWindowWithPointerAt(pointer);
        ASSERT_TRUE(info);
        EXPECT_TRUE(frameCornerSettlesAt(*info, {pointer.x - 360, pointer.y - 500}));
        pressKeys(display(), {XK_Escape});
        ASSERT_TRUE(infoWindowClosesBackToTheMainWindow());
    }

    // After all the rounds one pick shows that the main window still takes input and copies.
    ClipboardClient reader(run.server().displayName);
    ASSERT_TRUE(reader.connected());
    EXPECT_TRUE(pickingRedCopiesIt(reader));
}

// Not a check: with QUORVEL_INFO_SCREENSHOT naming a PNG file, saves a picture of the open
// info window, frame included, for the documentation.
TEST_F(InfoWindowTest, PictureForTheDocumentation)
{
    const char* output = std::getenv("QUORVEL_INFO_SCREENSHOT");
    if (!output)
        GTEST_SKIP() << "set QUORVEL_INFO_SCREENSHOT to a PNG file name to save a picture";
    const std::optional<Window> info = openInfoWindowWithPointerAt(infoButtonCentre());
    ASSERT_TRUE(info);
    const std::optional<ScreenRect> frame = frameArea(display(), *info);
    ASSERT_TRUE(frame);
    // Builds a crop in the form WIDTHxHEIGHT+X+Y, such as 382x545+60+120. The picture is cut out
    // of the root window, because the frame belongs to the window manager and a capture of the
    // client window would leave it out.
    const std::string geometry = std::to_string(frame->width) + "x" + std::to_string(frame->height) + "+" +
                                 std::to_string(frame->x) + "+" + std::to_string(frame->y);
    const pid_t import =
        startProgram(run.server(), {"import", "-window", "root", "-crop", geometry, "+repage", output});
    EXPECT_EQ(waitForExit(import, 30s), 0) << "import could not save " << output;
}

}  // namespace
