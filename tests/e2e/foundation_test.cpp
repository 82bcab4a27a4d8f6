// The picker on a real X server under openbox: where its window stands, what the grid and
// the panel show, that it sleeps while nothing concerns it, how it ends, and how a start-up
// without accelerated rendering ends.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "palette/palette.h"
#include "close_requests.h"
#include "expected_grid.h"
#include "picker_run.h"
#include "process_activity.h"
#include "program_sentinel.h"
#include "readout.h"
#include "window_lookup.h"
#include "x_input.h"
#include "x_properties.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>

namespace {

// Bounds the wait for the process to end, both after a close request and after the error box is
// dismissed.
constexpr auto ExitTimeout = 5s;
// Bounds the waits for a window to appear and also those for it to become the active one.
constexpr auto WindowTimeout = 15s;

// True when the test holds for every pixel of the block. A block without pixels passes whatever
// the test is, so callers need rectangles that really yield pixels.
bool wholly(const ScreenBlock& block, const std::function<bool(Rgb)>& test)
{
    return std::all_of(block.pixels.begin(), block.pixels.end(), test);
}

TEST(PickerWindow, StandsWithItsFrameAt500By20AndA325By720ClientArea)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());

    EXPECT_EQ(run.client().width, 325);
    EXPECT_EQ(run.client().height, 720);
    // The frame's corner is worked out as the client corner less the border widths: with a left
    // border of 1 the client area would have to start at x 501. The frame's own rectangle is then
    // read separately and must give the same corner.
    const std::optional<FrameExtents> extents = frameExtents(run.display(), run.mainWindow());
    ASSERT_TRUE(extents) << "openbox framed no window titled " << MainWindowTitle;
    EXPECT_EQ(run.client().x - extents->left, 500);
    EXPECT_EQ(run.client().y - extents->top, 20);
    const std::optional<ScreenRect> frame = frameArea(run.display(), run.mainWindow());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->x, 500);
    EXPECT_EQ(frame->y, 20);
}

TEST(PickerWindow, GridShowsEveryPaletteColourBetweenBlackGapLines)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());

    const ScreenBlock grid = run.blockAt({0, 0, PaletteImageWidth, PaletteImageHeight});
    // The comparison returns its findings as text, so an empty string means the grid matches and a
    // failure prints what differed.
    EXPECT_EQ(gridDifferences(grid, std::nullopt), "");
}

TEST(PickerWindow, ControlsStandInTheirBoxes)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());
    // The background is sampled from the screen instead of being fixed here, and every check below
    // is relative to it. The sampled point must stay blank; it lies inside the bare stretch x 250
    // to 324, y 402 to 627 that is checked further down.
    const Rgb face = run.pixelAt(287, 500);   // an empty stretch of the right column
    const auto isFace = [&](Rgb colour) { return colour == face; };

    // Lines drawn in a colour other than the face along their whole length.
    struct DrawnLine {
        const char* what;
        ScreenRect band;         // the line lies somewhere in here
        bool horizontal;
    };
    // The button's bands are one pixel thick, so its bevels must sit exactly at x 260 and 309 and
    // y 630 and 649. The frame's bands are thicker and accept the edge at several positions, such
    // as rows 704 to 713 for the bottom one. The button's bands stop short of its corners.
    const DrawnLine drawnLines[] = {
        {"INFO button, top bevel", {263, 630, 44, 1}, true},
        {"INFO button, bottom bevel", {263, 649, 44, 1}, true},
        {"INFO button, left bevel", {260, 633, 1, 14}, false},
        {"INFO button, right bevel", {309, 633, 1, 14}, false},
        {"last-copy frame, bottom edge", {20, 704, 280, 10}, true},
        {"last-copy frame, left edge", {2, 698, 3, 8}, false},
        {"last-copy frame, right edge", {320, 698, 3, 8}, false},
    };
    for (const DrawnLine& line : drawnLines) {
        SCOPED_TRACE(line.what);
        bool found = false;
        // Candidates are counted across the line's direction: the 280 by 10 band gives ten rows of
        // 280 pixels, the 3 by 8 band three columns of 8.
        const int lineCount = line.horizontal ? line.band.height : line.band.width;
        for (int offset = 0; offset < lineCount && !found; ++offset) {
            const ScreenRect candidate = line.horizontal
                ? ScreenRect{line.band.x, line.band.y + offset, line.band.width, 1}
                : ScreenRect{line.band.x + offset, line.band.y, 1, line.band.height};
            // Each pixel has only to differ from the face; they need not share one colour. A
            // single face pixel rules the candidate out.
            found = wholly(run.blockAt(candidate), [&](Rgb colour) { return !isFace(colour); });
        }
        EXPECT_TRUE(found) << "no line in " << line.band;
    }

    // Stretches where nothing is drawn, right next to the controls and the grid.
    struct BareArea {
        const char* what;
        ScreenRect area;
    };
    // The strips around the button touch its bevels, row 629 against 630 and column 310 against
    // 309, so a button grown or shifted by one pixel fails here.
    const BareArea bareAreas[] = {
        {"above the INFO button", {263, 629, 44, 1}},
        {"below the INFO button", {263, 650, 44, 1}},
        {"left of the INFO button", {259, 633, 1, 14}},
        {"right of the INFO button", {310, 633, 1, 14}},
        {"right column between the options and INFO", {250, 402, 75, 226}},
        {"between the grid and the right column", {247, 0, 3, 650}},
        {"below the last-copy frame", {20, 715, 280, 5}},
    };
    for (const BareArea& bare : bareAreas) {
        SCOPED_TRACE(bare.what);
        EXPECT_TRUE(wholly(run.blockAt(bare.area), isFace)) << "something drawn in " << bare.area;
    }
}

TEST(PickerWindow, ReadoutFollowsThePointerOverTheGrid)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());
    ASSERT_TRUE(focusInfoButton(run));
    const auto readoutAt = [&](int x, int y) {
        run.movePointerTo(x, y);
        return handledReadout(run);
    };
    const std::optional<ScreenBlock> blackReadout = readoutAt(287, 500);   // over the panel
    const std::optional<ScreenBlock> redReadout = readoutAt(123, 6);       // row 0, column 9: FF0000
    // Both references must exist before the table below takes the addresses of their contents.
    ASSERT_TRUE(blackReadout && redReadout);

    struct PointerCase {
        const char* where;
        int x;
        int y;
        const ScreenBlock* sameAs;       // the readout expected, or null for one unlike both
    };
    // Swatches repeat every 13 pixels, 12 of colour and one of gap. Red in column 9 therefore
    // starts at x 117, its right neighbour holds x 136, and white in row 49 holds y 643 (49 * 13 +
    // 6). Returning to red after the gap lines shows that the readout recovers from black.
    const PointerCase cases[] = {
        {"another pixel of the red swatch", 117, 0, &*redReadout},
        {"the swatch to the right of red", 136, 6, nullptr},
        {"white, row 49, column 18", 240, 643, nullptr},
        {"a vertical gap line", 12, 40, &*blackReadout},
        {"a horizontal gap line", 100, 25, &*blackReadout},
        {"the red swatch again", 123, 6, &*redReadout},
        {"left of the window", -40, 300, &*blackReadout},
    };
    // If the two references were equal, the cases below could not tell a working readout from one
    // that never changes.
    EXPECT_NE(*redReadout, *blackReadout);
    for (const PointerCase& pointer : cases) {
        SCOPED_TRACE(pointer.where);
        const std::optional<ScreenBlock> readout = readoutAt(pointer.x, pointer.y);
        ASSERT_TRUE(readout);
        if (pointer.sameAs) {
            EXPECT_EQ(*readout, *pointer.sameAs);
        } else {
            EXPECT_NE(*readout, *redReadout);
            EXPECT_NE(*readout, *blackReadout);
        }
    }
}

TEST(PickerWindow, SleepsOnceActivityStops)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());
    // Forty steps run diagonally over the grid, from (5, 10) to (239, 634).
    for (int step = 0; step < 40; ++step)
        run.movePointerTo(5 + 6 * step, 10 + 16 * step);

    // Going idle, and staying so, is what this test is about.
    ASSERT_TRUE(run.waitUntilIdle()) << "the program keeps working after the pointer stopped";
    const std::optional<ProcessActivity> settled = readProcessActivity(run.pid());
    ASSERT_TRUE(settled);
    std::optional<ProcessActivity> later;
    // The wait is expected to time out. A process that ended gives no reading, which also differs
    // from the settled one, so the message tells the two apart.
    EXPECT_FALSE(waitUntil([&] { return (later = readProcessActivity(run.pid())) != settled; }, 2s))
        << "settled at " << *settled << ", then " << (later ? "woke up again" : "ended");
}

constexpr const char* OtherProgramTitle = "Another program";

// A plain top-level window of the test's own, away from the picker.
void openOtherProgramWindow(Display* display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 200, 300, 300, 0,
                                              BlackPixel(display, 0), WhitePixel(display, 0));
    XSizeHints placement{};
    // These flags mark the position and size as the user's choice, which a window manager normally
    // honours. The hints have to be set before the window is mapped.
    placement.flags = USPosition | USSize;
    placement.x = 20;
    placement.y = 200;
    placement.width = 300;
    placement.height = 300;
    XSetWMNormalHints(display, window, &placement);
    XStoreName(display, window, OtherProgramTitle);
    XMapWindow(display, window);
    // Pushes the queued requests out and waits until the server has handled them.
    XSync(display, False);
}

TEST(PickerWindow, PointerMotionOverAnotherProgramsWindowDoesNotWakeIt)
{
    PickerRun run;
    ASSERT_TRUE(run.waitForMainWindow());
    openOtherProgramWindow(run.display());
    std::optional<Window> other;
    ASSERT_TRUE(waitUntil(
        [&] { return (other = findWindowByTitle(run.display(), OtherProgramTitle)).has_value(); }, WindowTimeout));
    const ScreenRect area = clientArea(run.display(), *other);
    ASSERT_LT(area.x + area.width, run.client().x) << "the other window must not cover the picker";
    movePointer(run.display(), area.x + 10, area.y + 10);
    // Leaving the picker's window wakes it once; the quiet after that is what this test is about.
    ASSERT_TRUE(run.waitUntilIdle());

    const std::optional<ProcessActivity> settled = readProcessActivity(run.pid());
    ASSERT_TRUE(settled);
    // The offsets run from 10 to 244, so the pointer stays inside the 300 pixel window.
    for (int step = 0; step < 40; ++step)
        movePointer(run.display(), area.x + 10 + 6 * step, area.y + 10 + 6 * step);
    EXPECT_FALSE(waitUntil([&] { return readProcessActivity(run.pid()) != settled; }, 1s))
        << "woken by motion over another window";

    // The same motion over the picker's own window does wake it, so the quiet above means something.
    run.movePointerTo(100, 100);
    EXPECT_TRUE(waitUntil([&] { return readProcessActivity(run.pid()) != settled; }, 2s));
}

TEST(PickerWindow, EndsWithExitCodeZeroWhenClosed)
{
    // Each way of closing ends the program, so each gets a fresh run.
    for (const CloseRequest& request : UserCloseRequests) {
        SCOPED_TRACE(request.how);
        PickerRun run;
        ASSERT_TRUE(run.waitForMainWindow());
        ASSERT_TRUE(waitUntil(
            [&] { return activeWindow(run.display()) ==
                         run.mainWindow(); },
            WindowTimeout))
            << "the main window never became active";
        request.perform(run.display(), run.mainWindow());
        // A timeout yields no exit code, which is unequal to 0 and fails as well.
        EXPECT_EQ(run.waitForExit(ExitTimeout), 0);
    }
}

TEST(PickerStartUp, WithoutAcceleratedRenderingShowsOnlyTheErrorBoxAndFails)
{
    struct Dismissal {
        const char* how;
        std::function<void(Display*, const ScreenRect&)> perform;
    };
    const Dismissal dismissals[] = {
        {"Return", [](Display* display, const ScreenRect&) { pressKeys(display, {XK_Return}); }},
        // The box's one button sits in its bottom-right corner, 10 pixels in from both edges.
        {"click on OK",
         [](Display* display, const ScreenRect& box) {
             // This lands 15 pixels left of the button's right edge and 10 above its bottom edge.
             movePointer(display, box.x + box.width - 25, box.y + box.height - 20);
             clickButton(display);
         }},
    };
    for (const Dismissal& dismissal : dismissals) {
        SCOPED_TRACE(dismissal.how);
        // The X server's option for switching off a named extension, here RENDER. Only the start
        // is awaited, since no main window should come.
        PickerRun run({"-extension", "RENDER"});
        ASSERT_TRUE(run.started());
        std::optional<Window> box;
        ASSERT_TRUE(waitUntil([&] { return (box = findWindowByTitle(run.display(), "Error")).has_value(); },
                              WindowTimeout));
        // Return goes to whichever window has the keyboard focus, so it must not be sent before
        // the box is active.
        ASSERT_TRUE(waitUntil(
            [&] { return activeWindow(run.display()) ==
                         box; },
            WindowTimeout))
            << "the box never became active";
        const std::vector<Window> windows = titledWindows(run.display());
        EXPECT_EQ(windows, std::vector<Window>{*box}) << "another window is showing besides the box";

        dismissal.perform(run.display(), clientArea(run.display(), *box));
        const std::optional<int> exitCode = run.waitForExit(ExitTimeout);
        ASSERT_TRUE(exitCode) << "the program did not end after the box was dismissed";
        EXPECT_NE(*exitCode, 0) << "a failed start-up reported success";
        // Looked up once more after the exit; the window list above covers only the time the box
        // was up.
        EXPECT_FALSE(findWindowByTitle(run.display(), MainWindowTitle)) << "the main window appeared";
    }
}

}  // namespace
