// The FLTK/X11 platform layer in this process, against a private Xvfb with openbox:
// window placement, which releases are clicks, option runs, close requests, disabling,
// the event queue, the pointer query, painting, text replacement, links and focus order.
// Input comes through XTest on the test's own connection, as a user's would.
#include <gtest/gtest.h>

#include "palette/raster.h"
#include "platform/platform.h"
#include "screen.h"
#include "standard_error_capture.h"
#include "window_lookup.h"
#include "window_manager_requests.h"
#include "x_input.h"
#include "x_properties.h"
#include "x_session.h"

#include <FL/x.H>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr auto SettleTimeout = 10s;
constexpr auto EventTimeout = 3s;
constexpr auto QuietPeriod = 400ms;   // how long an idle loop is watched for

// A place in the window's bottom-right corner that no case points at and no mark has had
// before: no message from before it can carry it.
platform::Point nextMark()
{
    // Marks fill a 25 by 25 square row by row, from (270, 170) to (294, 194), inside the 300 by
    // 200 client area of PlainSpec: mark 0 gives (270, 170), mark 26 gives (271, 171). After 625
    // marks the points repeat.
    static int marksMade = 0;
    const int mark = marksMade++;
    return {270 + mark % 25, 170 + mark / 25 % 25};
}

constexpr int TestWindow = 0;
const platform::WindowLayout PlainSpec{.outerX = 100, .outerY = 80, .clientWidth = 300, .clientHeight = 200,
                                     .title = "Layer test", .hasMinimizeMaximize = true};

platform::PixelsView viewOf(const Raster& raster)
{
    // The view points into the raster's own pixels, so the raster has to outlive it. The revision
    // is read here too, so a view made before a change still carries the old one.
    return {raster.width, raster.height, raster.rgb.data(), raster.revision};
}

// Runs the layer's event processing while waiting, as the program's loop would.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // The queue is emptied before each check of the condition and what it held is thrown away. Use
    // this to wait for a state, such as a position or pixels on the screen; an event that a test
    // wants to see has to be fetched with nextNamedEvent instead.
    return waitUntil([&] {
        while (platform::pollEvent().code != platform::NoEvent) {
        }
        return condition();
    }, timeout);
}

// The next click, control or close event; other activity on the way is passed over.
std::optional<platform::Event> nextNamedEvent(std::chrono::milliseconds timeout = EventTimeout)
{
    std::optional<platform::Event> named;
    waitUntil([&] {
        for (platform::Event event = platform::pollEvent(); event.code != platform::NoEvent;
             event = platform::pollEvent()) {
            // This counts on the numbering of the event codes: clicks, control events and closes
            // go up to CloseEvent and activity lies above it. The fetch stops at the first match,
            // so later events stay queued and a following expectNoNamedEvent can find a second
            // one.
            if (event.code <= platform::CloseEvent) {
                named = event;
                return true;
            }
        }
        return false;
    }, timeout);
    return named;
}

// The layer keeps its display and windows as state of the process, so the suite shares one X
// server and one open display, and each test opens window 0 for itself. openSettled sets xid and
// client, which the pointer and screen helpers use, so it has to come before them.
class LayerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(startXServer(server));
        // openDisplay takes no display name, so the variable has to name the private server before
        // it is called.
        setenv("DISPLAY", server.displayName.c_str(), 1);
        ASSERT_TRUE(platform::openDisplay());
    }

    static void TearDownTestSuite()
    {
        // The layer lets go before the server stops, because Xlib by default ends a process whose
        // connection to the server breaks.
        platform::closeServices();
        stopXServer(server);
    }

    void TearDown() override
    {
        // This also runs after tests that have closed the window themselves, so closing an absent
        // window has to be harmless. The single pass of pumpUntil then drops leftover events that
        // the next test would take for its own.
        platform::closeWindow(TestWindow);
        pumpUntil([] { return true; }, 0ms);
    }

    Display* display() const { return server.display; }

    // Opens the window and waits until openbox has framed it and made it active.
    void openSettled(const platform::WindowLayout& layout = PlainSpec)
    {
        ASSERT_TRUE(platform::openWindow(TestWindow, layout));
        std::optional<Window> found;
        // Three things must hold: the title is found, the frame is known and the window is active.
        // Keys go to the window with the focus, and framing moves the client area, so its place is
        // read after this wait.
        ASSERT_TRUE(pumpUntil([&] {
            found = findWindowByTitle(display(), layout.title);
            return found && frameExtents(display(), *found) &&
                   activeWindow(display()) == found;
        }, SettleTimeout)) << "the window was not framed and made active";
        xid = *found;
        client = clientArea(display(), xid);
    }

    void create(int control, platform::ControlKind kind, platform::Box box, std::string_view text = "")
    {
        ASSERT_TRUE(platform::createControl(TestWindow, control, kind, box, text));
    }

    void moveTo(int x, int y) const { movePointer(display(), client.x + x, client.y + y); }

    void button(unsigned number, bool press) const
    {
        XTestFakeButtonEvent(display(), number, press ? True : False, CurrentTime);
        XSync(display(), False);   // taken in before the next motion, which would move it
    }

    void clickAt(int x, int y) const
    {
        moveTo(x, y);
        clickButton(display());
    }

    // Waits until the pointer has reached (x, y) of the client area as the layer sees it.
    void settlePointerAt(int x, int y) const
    {
        // The motion goes out on the test's connection and the layer asks on its own, so the
        // position may lag behind. The wait drops the events it meets, clicks included.
        moveTo(x, y);
        ASSERT_TRUE(pumpUntil([&] {
            const platform::Point at = platform::pointerInClient(TestWindow);
            return at.x == x && at.y == y;
        }, EventTimeout));
    }

    // Nothing named comes before the motion made now to a mark of its own: X delivers the
    // window's messages in order, and the window manager has passed on what it had first.
    void expectNoNamedEvent() const
    {
        ASSERT_TRUE(windowManagerCaughtUp(display()));
        const platform::Point mark = nextMark();
        // The pointer stays at the mark afterwards, so a step that follows has to place it again.
        moveTo(mark.x, mark.y);
        std::optional<platform::Event> named;
        const bool marked = waitUntil([&] {
            for (platform::Event event = platform::pollEvent(); event.code != platform::NoEvent;
                 event = platform::pollEvent()) {
                if (event.code <= platform::CloseEvent) {
                    named = event;
                    return true;
                }
                if (event.pointer && event.pointer->x == mark.x && event.pointer->y == mark.y)
                    return true;
            }
            return false;
        }, EventTimeout);
        // The wait above also ends with true on a named event, so this check comes first; past it,
        // `marked` really means that the motion arrived.
        ASSERT_FALSE(named) << "unexpected event " << named->code << " of control " << named->control;
        EXPECT_TRUE(marked) << "the motion to (" << mark.x << ", " << mark.y << ") never arrived";
    }

    void expectControlEvent(int control) const
    {
        const std::optional<platform::Event> fetched = nextNamedEvent();
        ASSERT_TRUE(fetched) << "no event from control " << control;
        EXPECT_EQ(fetched->code, platform::ControlEvent);
        EXPECT_EQ(fetched->window, TestWindow);
        EXPECT_EQ(fetched->control, control);
    }

    ScreenBlock readClient(int x, int y, int width, int height) const
    {
        return readScreen(display(), {client.x + x, client.y + y, width, height});
    }

    static inline XServer server;
    Window xid = None;
    ScreenRect client;
};

TEST_F(LayerTest, PlacesTheOuterFrameWhereAskedWithTheExactClientSize)
{
    struct Case {
        const char* name;
        platform::WindowLayout layout;
        ScreenPoint frameCorner;
    };
    // The last row asks for the corner (-60, -80) and expects (0, 0), the nearest place where the
    // frame's corner is on the screen; its size has to stay 380 by 520 all the same.
    const Case cases[] = {
        {"with minimise and maximise", {.outerX = 500, .outerY = 20, .clientWidth = 325, .clientHeight = 720,
                                        .title = "Main-like", .hasMinimizeMaximize = true}, {500, 20}},
        {"window menu and close only", {.outerX = 40, .outerY = 60, .clientWidth = 380, .clientHeight = 520,
                                        .title = "Info-like", .hasMinimizeMaximize = false}, {40, 60}},
        {"asked partly off the screen: moved onto it",
         {.outerX = -60, .outerY = -80, .clientWidth = 380, .clientHeight = 520, .title = "Off the screen",
          .hasMinimizeMaximize = false}, {0, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        openSettled(row.layout);
        const std::optional<ScreenRect> frame = frameArea(display(), xid);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->x, row.frameCorner.x);
        EXPECT_EQ(frame->y, row.frameCorner.y);
        EXPECT_EQ(client.width, row.layout.clientWidth);
        EXPECT_EQ(client.height, row.layout.clientHeight);
        const std::vector<std::string> actions =
            atomListProperty(display(), xid, "_NET_WM_ALLOWED_ACTIONS", 32);
        const bool maximisable =
            std::find(actions.begin(), actions.end(), "_NET_WM_ACTION_MAXIMIZE_VERT") != actions.end();
        EXPECT_EQ(maximisable, row.layout.hasMinimizeMaximize);
        platform::closeWindow(TestWindow);
    }
}

// Two icons, the larger spanning several blocks of the property, with every channel and
// alpha different per pixel: a swapped channel or a lost block shows.
std::vector<platform::WindowIcon> testIcons()
{
    std::vector<platform::WindowIcon> icons;
    for (const int size : {3, 48}) {
        platform::WindowIcon icon{size, {}};
        // The cast keeps the low eight bits, so values wrap at 256. In the icon of size 3, pixel 1
        // gets the bytes 1 + 3, 3 + 3, 7 + 3 and 11 + 3, that is red 4, green 6, blue 10 and alpha
        // 14.
        for (int pixel = 0; pixel < size * size; ++pixel)
            for (const int channel : {1, 3, 7, 11})
                icon.rgba.push_back(static_cast<std::uint8_t>(pixel * channel + size));
        icons.push_back(icon);
    }
    return icons;
}

TEST_F(LayerTest, PublishesTheIconsAfterTheFirstDrawingAsArgbItems)
{
    platform::WindowLayout layout = PlainSpec;
    layout.drawIcons = testIcons;
    openSettled(layout);
    std::vector<std::uint32_t> expected;   // 0xAARRGGBB a pixel
    for (const platform::WindowIcon& icon : testIcons()) {
        // Width and height go before the pixels of an icon, and the icons follow one another: 2 +
        // 9 items for size 3, then 2 + 2304 for size 48. Bytes are reordered from RGBA, so the
        // pixel 4, 6, 10, 14 becomes 0x0E04060A.
        expected.insert(expected.end(), {std::uint32_t(icon.size), std::uint32_t(icon.size)});
        for (std::size_t at = 0; at < icon.rgba.size(); at += 4)
            expected.push_back(std::uint32_t(icon.rgba[at + 3]) << 24 | std::uint32_t(icon.rgba[at]) << 16 |
                               std::uint32_t(icon.rgba[at + 1]) << 8 | icon.rgba[at + 2]);
    }
    std::vector<long> published;
    EXPECT_TRUE(pumpUntil([&] {
        published = cardinalProperty(display(), xid, "_NET_WM_ICON", 10000);
        return !published.empty();
    }, EventTimeout)) << "no _NET_WM_ICON after the window was drawn";
    // Xlib hands each 32-bit item over in a long, sign-extended.
    EXPECT_EQ(std::vector<std::uint32_t>(published.begin(), published.end()), expected);
}

TEST_F(LayerTest, LeftReleaseIsAClickOnlyWhereNoControlTakesThePointer)
{
    openSettled();
    using Kind = platform::ControlKind;
    create(1, Kind::Button, {10, 10, 60, 20}, "Button");
    create(2, Kind::Text, {10, 40, 80, 14}, "Text");
    create(3, Kind::Frame, {10, 60, 120, 50}, "Frame");
    create(4, Kind::OptionButton, {150, 10, 70, 14}, "Option");
    create(5, Kind::Link, {150, 40, 80, 15}, "Link");
    create(6, Kind::StringField, {150, 70, 100, 18});

    struct Case {
        const char* name;
        platform::Point press;
        platform::Point release;
        unsigned mouseButton;
        int expectedCode;       // NoEvent: nothing named at all
        int expectedControl;
    };
    // The point (250, 150) lies in none of the six boxes, and (350, 150) is beyond the 300 pixel
    // wide client area. The field's row comes last because a field also raises an event when it
    // loses the focus, which a later click could cause in the middle of another row.
    const Case cases[] = {
        {"bare window", {250, 150}, {250, 150}, 1, platform::LeftClickEvent, 0},
        {"text lets the pointer through", {20, 45}, {20, 45}, 1, platform::LeftClickEvent, 0},
        {"frame lets the pointer through", {60, 90}, {60, 90}, 1, platform::LeftClickEvent, 0},
        {"right button", {250, 150}, {250, 150}, 3, platform::NoEvent, 0},
        {"button", {30, 20}, {30, 20}, 1, platform::ControlEvent, 1},
        {"option button", {160, 17}, {160, 17}, 1, platform::ControlEvent, 4},
        {"link", {160, 45}, {160, 45}, 1, platform::ControlEvent, 5},
        {"pressed on the button, released on the window", {30, 20}, {250, 150}, 1, platform::NoEvent, 0},
        {"pressed on the window, released on the button", {250, 150}, {30, 20}, 1, platform::NoEvent, 0},
        {"pressed on the window, released outside it", {250, 150}, {350, 150}, 1, platform::NoEvent, 0},
        {"string field gains the focus", {170, 78}, {170, 78}, 1, platform::ControlEvent, 6},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        moveTo(row.press.x, row.press.y);
        button(row.mouseButton, true);
        moveTo(row.release.x, row.release.y);
        button(row.mouseButton, false);
        if (row.expectedCode == platform::NoEvent) {
            expectNoNamedEvent();
            continue;
        }
        const std::optional<platform::Event> fetched = nextNamedEvent();
        ASSERT_TRUE(fetched);
        EXPECT_EQ(fetched->code, row.expectedCode);
        EXPECT_EQ(fetched->window, TestWindow);
        if (row.expectedCode == platform::ControlEvent) {
            EXPECT_EQ(fetched->control, row.expectedControl);
        }
        // A second look catches input reported twice, for instance a button that raises its
        // control event and a window click as well.
        expectNoNamedEvent();
    }
}

TEST_F(LayerTest, EachRunOfOptionButtonsIsAnExclusiveGroup)
{
    openSettled();
    using Kind = platform::ControlKind;
    create(11, Kind::OptionButton, {10, 10, 70, 14}, "A1");
    create(12, Kind::OptionButton, {10, 26, 70, 14}, "A2");
    // Groups follow from the order of creation: this text, made between the buttons, splits the
    // four into 11 and 12, and 14 and 15.
    create(13, Kind::Text, {10, 42, 70, 14}, "ends the run");
    create(14, Kind::OptionButton, {10, 58, 70, 14}, "B1");
    create(15, Kind::OptionButton, {10, 74, 70, 14}, "B2");
    platform::setOptionOn(11);
    platform::setOptionOn(14);
    EXPECT_TRUE(platform::isOptionOn(11));
    EXPECT_TRUE(platform::isOptionOn(14));

    clickAt(20, 33);
    expectControlEvent(12);
    EXPECT_FALSE(platform::isOptionOn(11));
    EXPECT_TRUE(platform::isOptionOn(12));
    EXPECT_TRUE(platform::isOptionOn(14)) << "a click in one run changed the other";

    platform::setOptionOn(15);
    EXPECT_FALSE(platform::isOptionOn(14));
    EXPECT_TRUE(platform::isOptionOn(12));
    EXPECT_FALSE(platform::isOptionOn(13)) << "a text is never on";
    EXPECT_FALSE(platform::isOptionOn(99)) << "an absent control is never on";
}

TEST_F(LayerTest, CloseRequestsRaiseCloseEventsAndLeaveTheWindowOpen)
{
    struct Case {
        const char* name;
        bool escapeRequestsClose;
        bool byEscape;
        bool expectClose;
    };
    const Case cases[] = {
        {"window manager close, main-like", false, false, true},
        {"Escape, main-like", false, true, false},
        {"window manager close, info-like", true, false, true},
        {"Escape, info-like", true, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        platform::WindowLayout layout = PlainSpec;
        layout.escapeRequestsClose = row.escapeRequestsClose;
        openSettled(layout);
        if (row.byEscape) {
            pressKeys(display(), {XK_Escape});
        } else {
            XEvent request{};
            request.xclient.type = ClientMessage;
            request.xclient.window = xid;
            // This is how a pager asks for a close: the message goes to the root window with the
            // two substructure masks, where the window manager picks it up and passes the request
            // on to the window.
            request.xclient.message_type = XInternAtom(display(), "_NET_CLOSE_WINDOW", False);
            request.xclient.format = 32;
            request.xclient.data.l[1] = 2;   // from a pager, as a user's request
            XSendEvent(display(), DefaultRootWindow(display()), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &request);
            XFlush(display());
        }
        if (row.expectClose) {
            const std::optional<platform::Event> fetched = nextNamedEvent();
            ASSERT_TRUE(fetched) << "no close event";
            EXPECT_EQ(fetched->code, platform::CloseEvent);
            EXPECT_EQ(fetched->window, TestWindow);
        } else {
            expectNoNamedEvent();
        }
        // A close event is a request; the window has to stay until the program calls closeWindow,
        // as the next line does.
        EXPECT_TRUE(findWindowByTitle(display(), layout.title)) << "the window closed itself";
        platform::closeWindow(TestWindow);
    }
}

TEST_F(LayerTest, DisabledWindowTakesNoInputButItsMotionStillCounts)
{
    openSettled();
    create(1, platform::ControlKind::Button, {10, 10, 60, 20}, "Button");
    platform::disableWindow(TestWindow);

    // Tries the button, the bare window, the focus keys and a close by Alt+F4, which openbox binds
    // to closing by default. Were one of them let through, it would come out of the queue before
    // the mark.
    clickAt(30, 20);
    clickAt(250, 150);
    pressKeys(display(), {XK_Tab});
    pressKeys(display(), {XK_space});
    pressKeys(display(), {XK_Alt_L, XK_F4});
    expectNoNamedEvent();

    moveTo(200, 100);
    moveTo(201, 101);
    EXPECT_TRUE(waitUntil([] { return platform::pollEvent().code == platform::ActivityEvent; }, EventTimeout))
        << "motion over a disabled window must still wake the loop";

    platform::enableWindow(TestWindow);
    // Had the layer kept the blocked input and let it out on enabling, the click on the button
    // would come first, as a control event.
    clickAt(250, 150);
    const std::optional<platform::Event> fetched = nextNamedEvent();
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->code, platform::LeftClickEvent);
}

TEST_F(LayerTest, AnIdleLoopThatPaintsEveryPassFetchesNothing)
{
    openSettled();
    const Raster image = makeRaster(40, 30);
    settlePointerAt(250, 150);
    // What is still under way from opening the window has to be used up first, or the quiet
    // stretch below would count it as activity.
    while (platform::pollEvent().code != platform::NoEvent) {
    }
    // Here the wait is meant to run out: it succeeds if a paint of the unchanged image brings in
    // an event, and the test wants false.
    const bool woken = waitUntil([&] {
        platform::paintPixels(TestWindow, viewOf(image), 0, 0);
        return platform::pollEvent().code != platform::NoEvent;
    }, QuietPeriod);
    EXPECT_FALSE(woken) << "painting made activity of its own: the loop would never sleep";

    // A real motion still has to wake the loop; without this the test would pass on a layer that
    // has stopped fetching.
    moveTo(60, 60);
    platform::Event woke;
    EXPECT_TRUE(waitUntil([&] { return (woke = platform::pollEvent()).code == platform::ActivityEvent; }, EventTimeout));
    EXPECT_EQ(woke.window, TestWindow);
}

TEST_F(LayerTest, ClosingAWindowDropsItsQueuedEvents)
{
    openSettled();
    settlePointerAt(50, 50);
    for (int step = 0; step < 5; ++step)
        moveTo(70 + step, 70 + step);
    XSync(display(), False);
    // One fetch takes in every message that has arrived and returns the first.
    ASSERT_TRUE(waitUntil([] { return platform::pollEvent().code != platform::NoEvent; }, EventTimeout));
    platform::closeWindow(TestWindow);
    EXPECT_EQ(platform::pollEvent().code, platform::NoEvent);
}

TEST_F(LayerTest, PointerIsGivenInClientCoordinatesAndMinusOneOutside)
{
    openSettled();
    settlePointerAt(12, 34);
    const platform::Point onScreen = platform::pointerOnScreen();
    EXPECT_EQ(onScreen.x, client.x + 12);
    EXPECT_EQ(onScreen.y, client.y + 34);

    struct Case {
        const char* name;
        int x;
        int y;
        platform::Point expected;
    };
    // A client area of 300 by 200 has its last pixel at (299, 199), so 300 and 200 are the first
    // values outside. A y of -5 is above the client area but within the frame.
    const Case cases[] = {
        {"top-left pixel", 0, 0, {0, 0}},
        {"bottom-right pixel", 299, 199, {299, 199}},
        {"right of the client area", 300, 10, {-1, -1}},
        {"below the client area", 10, 200, {-1, -1}},
        {"on the title bar", 10, -5, {-1, -1}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        moveTo(row.x, row.y);
        EXPECT_TRUE(pumpUntil([&] {
            const platform::Point at = platform::pointerInClient(TestWindow);
            return at.x == row.expected.x && at.y == row.expected.y;
        }, EventTimeout));
    }
}

TEST_F(LayerTest, PaintShowsTheImagePixelForPixelAndFollowsItsChanges)
{
    openSettled();
    ASSERT_TRUE(platform::openAcceleratedScreen(TestWindow, 0, 0, 1, 1));
    Raster image = makeRaster(40, 30);
    fillBox(image, 0, 0, 20, 30, makeColor24(255, 0, 0));
    fillBox(image, 20, 0, 20, 30, makeColor24(0, 0, 255));
    // The accelerated screen covers the one pixel at (0, 0). Green there, against red around it,
    // makes that pixel's loss visible in the comparison.
    fillBox(image, 0, 0, 1, 1, makeColor24(0, 255, 0));

    // Holds the image by reference, so after a change the same check compares against the new
    // pixels. Screen reading goes through the test's connection and not through the layer, so it
    // sees what really arrived.
    const auto matchesImage = [&] {
        const ScreenBlock shown = readClient(0, 0, 40, 30);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const Color24 drawn = readPixel(image, x, y);
                if (shown.at(x, y) != Rgb{redOf(drawn), greenOf(drawn), blueOf(drawn)})
                    return false;
            }
        }
        return true;
    };
    platform::paintPixels(TestWindow, viewOf(image), 0, 0);
    EXPECT_TRUE(pumpUntil(matchesImage, EventTimeout)) << "the accelerated screen hides pixel (0, 0)?";

    fillBox(image, 10, 10, 20, 10, makeColor24(255, 255, 0));
    platform::paintPixels(TestWindow, viewOf(image), 0, 0);
    EXPECT_TRUE(pumpUntil(matchesImage, EventTimeout)) << "the change never reached the window";

    // No two neighbours alike: the pixels go up as an image rather than as runs of a colour.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            fillBox(image, x, y, 1, 1, makeColor24((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * y * 3) & 255));
    platform::paintPixels(TestWindow, viewOf(image), 0, 0);
    EXPECT_TRUE(pumpUntil(matchesImage, EventTimeout)) << "a busy image did not arrive pixel for pixel";
}

TEST_F(LayerTest, ReplacedTextLeavesNothingOfTheOldOne)
{
    openSettled();
    create(1, platform::ControlKind::Text, {10, 10, 200, 14}, "WWWWWWWWWWWWWWWWWW");
    const Rgb background = readClient(250, 150, 1, 1).at(0, 0);
    const auto onlyBackgroundRightOfX = [&](int x) {
        const ScreenBlock block = readClient(x, 10, 210 - x, 14);
        return std::all_of(block.pixels.begin(), block.pixels.end(), [&](Rgb pixel) { return pixel == background; });
    };
    // The old text must first be seen right of x 40; otherwise the check after the change would
    // also pass on a window not drawn yet.
    ASSERT_TRUE(pumpUntil([&] { return !onlyBackgroundRightOfX(40); }, EventTimeout)) << "the text never showed";

    platform::setControlText(1, "i");
    EXPECT_TRUE(pumpUntil([&] { return onlyBackgroundRightOfX(40); }, EventTimeout));
}

TEST_F(LayerTest, LinkTurnsBlueUnderThePointerAndBlackAgainWhenItLeaves)
{
    openSettled();
    create(1, platform::ControlKind::Link, {10, 10, 150, 15}, "Internet: @example");
    const auto showsLinkBlue = [&] {
        const ScreenBlock block = readClient(10, 10, 150, 15);
        return std::any_of(block.pixels.begin(), block.pixels.end(),
                           [](Rgb pixel) { return nearColour(pixel, Rgb{0, 0, 255}); });
    };
    settlePointerAt(250, 150);
    EXPECT_FALSE(showsLinkBlue());
    moveTo(20, 15);
    EXPECT_TRUE(pumpUntil(showsLinkBlue, EventTimeout));
    moveTo(250, 150);
    EXPECT_TRUE(pumpUntil([&] { return !showsLinkBlue(); }, EventTimeout));
}

TEST_F(LayerTest, TabMovesTheFocusInCreationOrderFromNoneAndWraps)
{
    openSettled();
    using Kind = platform::ControlKind;
    create(1, Kind::Button, {10, 10, 60, 20}, "First");
    create(2, Kind::Text, {10, 40, 80, 14}, "no focus");
    create(3, Kind::StringField, {10, 60, 100, 18});
    create(4, Kind::Button, {10, 90, 60, 20}, "Last");
    settlePointerAt(250, 150);

    pressKeys(display(), {XK_space});
    expectNoNamedEvent();   // nothing has the focus yet

    // From no focus, Tab goes to the first control that takes it; space then presses the button,
    // which makes the focus visible as an event.
    pressKeys(display(), {XK_Tab});
    pressKeys(display(), {XK_space});
    expectControlEvent(1);
    pressKeys(display(), {XK_Tab});
    expectControlEvent(3);   // the field gains the focus
    pressKeys(display(), {XK_x});
    expectControlEvent(3);
    EXPECT_EQ(platform::fieldText(3), "x");
    // One Tab does two things: the field reports its loss, and the button takes the focus in
    // silence, so space is needed to show it.
    pressKeys(display(), {XK_Tab});
    expectControlEvent(3);   // and loses it
    pressKeys(display(), {XK_space});
    expectControlEvent(4);
    // From the last control the focus wraps to the first, and Shift+Tab below wraps the other way,
    // from 1 back to 4.
    pressKeys(display(), {XK_Tab});
    pressKeys(display(), {XK_space});
    expectControlEvent(1);
    pressKeys(display(), {XK_Shift_L, XK_Tab});
    pressKeys(display(), {XK_space});
    expectControlEvent(4);
}

TEST_F(LayerTest, FieldKeepsTextsOfAnyLength)
{
    openSettled();
    create(1, platform::ControlKind::StringField, {10, 10, 100, 18});
    // A text of 100000 characters is far wider than the 100 pixel field, so neither the width of
    // the box nor a fixed buffer may cut it.
    const std::string longText(100000, 'a');
    platform::setControlText(1, longText);
    EXPECT_EQ(platform::fieldText(1), longText);
}

// Each change of a field is an event of its own that says the text at that moment, so a
// program that handles it later still knows what the field held then.
TEST_F(LayerTest, EachKeyInAFieldRaisesAnEventWithTheTextSoFar)
{
    openSettled();
    create(1, platform::ControlKind::StringField, {10, 10, 200, 18});
    // Gaining the focus raises an event too, so the list may begin with the empty text; that is
    // why the end of the list is compared and not the whole.
    clickAt(20, 19);
    pressKeys(display(), {XK_a});
    pressKeys(display(), {XK_b});
    std::vector<std::string> texts;
    // Both keys have been sent before the first fetch. If the text were read at fetch time instead
    // of when the key came, "ab" could show up twice and "a" not at all.
    const bool typed = waitUntil([&] {
        for (platform::Event event = platform::pollEvent(); event.code != platform::NoEvent;
             event = platform::pollEvent()) {
            if (event.code == platform::ControlEvent && event.control == 1)
                texts.push_back(event.text);
        }
        return !texts.empty() && texts.back() == "ab";
    }, EventTimeout);
    ASSERT_TRUE(typed) << "the field never said it holds \"ab\"";
    ASSERT_GE(texts.size(), 2U);
    EXPECT_EQ(texts[texts.size() - 2], "a");
}

// An X error that no code expected is told once for its kind, and the run goes on.
TEST_F(LayerTest, UnexpectedXErrorIsReportedOnceAndTheLayerGoesOn)
{
    const fs::path file = fs::temp_directory_path() / ("quorvel-layer-stderr-" + std::to_string(getpid()));
    {
        const StandardErrorCapture capture(file);
        const Window nowhere = 0x1FFFFF00;   // of a client id no connection was given
        for (int attempt = 0; attempt < 3; ++attempt)
            XMapWindow(fl_display, nowhere);
        // Requests are buffered and errors come back later. The sync sends all three and waits for
        // their errors, so that they are reported while the capture is still in place; its scope
        // ends before the file is read.
        XSync(fl_display, False);
    }
    const std::string said = fileText(file);
    fs::remove(file);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("BadWindow"), std::string::npos) << said;
    EXPECT_NE(said.find("X_MapWindow"), std::string::npos) << said;
    // Xlib's default handler would have ended the process at the first error; opening a window
    // shows that the connection still works.
    openSettled();
}

}  // namespace
