// Input that reaches the real program in one batch, as on a loaded machine: the program is
// held still (SIGSTOP) while clicks and motion are sent, then let go, and must handle the
// batch as if it had come slowly, each click where it was made and in the order made.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_fixture.h"
#include "program_hold.h"
#include "window_lookup.h"
#include "x_input.h"
#include "x_properties.h"

#include <X11/keysym.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr auto WindowTimeout = 10s;
constexpr auto HoverTimeout = 5s;

constexpr Rgb Black{0, 0, 0};
constexpr Rgb LinkBlue{0, 0, 255};

// White, in the grid's bottom-right corner: an info window opened with the pointer there
// lies wholly on the screen, its links to the left of the pointer.
constexpr int WhiteRow = 49;
constexpr int WhiteColumn = 18;
constexpr int RedRow = 0;
constexpr int RedColumn = 9;

const std::string OtherProgramsText = "kept by another program";

enum class LinkLook { Black, Blue, Unclear };

LinkLook linkLook(Display* display, Window info, const ScreenRect& box)
{
    const ScreenRect client = clientArea(display, info);
    const ScreenBlock pixels = readScreen(display, {client.x + box.x, client.y + box.y, box.width, box.height});
    const bool black = std::ranges::any_of(pixels.pixels, [](Rgb pixel) { return nearColour(pixel, Black); });
    const bool blue = std::ranges::any_of(pixels.pixels, [](Rgb pixel) { return nearColour(pixel, LinkBlue); });
    if (black == blue)
        return LinkLook::Unclear;
    return blue ? LinkLook::Blue : LinkLook::Black;
}

class InputOrderTest : public PickerFixture {
protected:
    // Clicks sent one after another while the program is held: each is let through by the
    // window manager and synced before the pointer moves on, and the program finds them
    // all waiting when it goes on.
    void clickInOneBatch(const std::vector<ClientPoint>& clicks)
    {
        const ProgramHold hold(run.pid());
        ASSERT_TRUE(hold.holding()) << "the program could not be held";
        for (const ClientPoint& point : clicks)
            clickAt(run, point);
    }

    std::optional<Window> awaitInfoWindow()
    {
        std::optional<Window> info;
        waitUntil([&] { return (info = findWindowByTitle(run.display(), InfoWindowTitle)).has_value(); },
                  WindowTimeout);
        return info;
    }

    // The program answers input in order: once a link lights up under the pointer, all
    // that was sent before has been handled.
    testing::AssertionResult handledAllBefore(Window info, const ScreenRect& link)
    {
        const ScreenRect client = clientArea(run.display(), info);
        movePointer(run.display(), client.x + link.x + 10, client.y + link.y + 7);
        if (waitUntil([&] { return linkLook(run.display(), info, link) == LinkLook::Blue; }, HoverTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the link under the pointer never turned blue";
    }

    // Copies made since the last look, by the program or anyone.
    int newCopies()
    {
        const int seen = watch.takesSoFar();
        watch.awaitTakes(seen, 0ms);
        return seen;
    }

    testing::AssertionResult closesBackToTheMainWindow(Window info)
    {
        pressKeys(run.display(), {XK_Escape});
        if (!waitUntil([&] { return !findWindowByTitle(run.display(), InfoWindowTitle); }, WindowTimeout))
            return testing::AssertionFailure() << "Escape did not close the info window";
        if (!waitUntil([&] { return focusWindow(run.display()) == run.mainWindow(); }, WindowTimeout))
            return testing::AssertionFailure() << "the main window did not get the focus back from 0x" << std::hex
                                               << info;
        return testing::AssertionSuccess();
    }
};

TEST_F(InputOrderTest, ClicksInOneBatchAreHandledInOrderEachWhereItWasMade)
{
    const ClientPoint infoButton = controlCentre(InfoButton);
    const ClientPoint white = swatchCentre(WhiteRow, WhiteColumn);
    const ClientPoint red = swatchCentre(RedRow, RedColumn);
    struct Batch {
        const char* what;
        std::vector<ClientPoint> clicks;
        bool opensInfoWindow;
        const char* copies;           // nullptr: the clipboard stays the other program's
        const char* laterPickCopies;  // a pick on white once the batch is done
    };
    // The first batch changes the format: every later pick copies in "HEX".
    const Batch batches[] = {
        {"a swatch, then another format", {red, controlCentre(FormatHexOption)}, false, "255,0,0", "FFFFFF"},
        {"INFO, then a swatch", {infoButton, white}, true, nullptr, "FFFFFF"},
        {"INFO twice, then a swatch", {infoButton, infoButton, white}, true, nullptr, "FFFFFF"},
    };
    for (const Batch& batch : batches) {
        SCOPED_TRACE(batch.what);
        ASSERT_TRUE(peer.takeClipboard(OtherProgramsText) && watch.awaitTakes(1));
        clickInOneBatch(batch.clicks);
        if (batch.opensInfoWindow) {
            const std::optional<Window> info = awaitInfoWindow();
            ASSERT_TRUE(info) << "INFO opened no window";
            ASSERT_TRUE(handledAllBefore(*info, controlBox(WebPageLink)));
            EXPECT_EQ(titledWindows(run.display()).size(), 2u) << "not exactly one info window beside the main window";
            EXPECT_EQ(newCopies(), 0) << "the swatch clicked after INFO was picked";
            // A click on the main window now, where the info window leaves it uncovered.
            clickAt(run, red);
            ASSERT_TRUE(handledAllBefore(*info, controlBox(EmailLink)));
            EXPECT_EQ(newCopies(), 0) << "the main window took a pick with the info window open";
            ASSERT_TRUE(closesBackToTheMainWindow(*info));
        } else {
            ASSERT_TRUE(watch.awaitTakes(1)) << "the batch copied nothing";
            EXPECT_TRUE(clipboardHolds(batch.copies)) << "the pick did not copy its own swatch in the format of its time";
        }
        ASSERT_TRUE(pick(WhiteRow, WhiteColumn));
        EXPECT_TRUE(clipboardHolds(batch.laterPickCopies));
        EXPECT_EQ(newCopies(), 0) << "more copies than picks";
    }
}

// Motion comes densely when the pointer is moved fast or the program is late: however much
// of it is read at once, the link under the pointer where it comes to rest must light up.
TEST_F(InputOrderTest, LinkUnderAPointerAtRestAfterDenseMotionTurnsBlueAndStaysBlue)
{
    clickAt(run, controlCentre(InfoButton));
    const std::optional<Window> info = awaitInfoWindow();
    ASSERT_TRUE(info) << "INFO opened no window";
    const ScreenRect client = clientArea(run.display(), *info);
    const auto moveInInfoWindow = [&](int x, int y) { movePointer(run.display(), client.x + x, client.y + y); };
    const auto webLinkShows = [&](LinkLook look) { return linkLook(run.display(), *info, controlBox(WebPageLink)) == look; };

    constexpr int Rounds = 10;
    constexpr int MotionsAcrossTheHelp = 400;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round + 1);
        moveInInfoWindow(370, 440);   // the bare window
        ASSERT_TRUE(waitUntil([&] { return webLinkShows(LinkLook::Black); }, HoverTimeout))
            << "the link did not turn black when the pointer left it";
        // Back and forth over the help texts, never over a link, faster than the program
        // takes it in; then, while the program is still busy with that, down onto the web
        // link's text, where the pointer stays.
        std::vector<ScreenPoint> acrossTheHelp;
        for (int motion = 0; motion < MotionsAcrossTheHelp; ++motion)
            acrossTheHelp.push_back({client.x + 20 + (motion * 37) % 330, client.y + 70 + (motion * 53) % 380});
        movePointerAlong(run.display(), acrossTheHelp);
        {
            const ProgramHold hold(run.pid());
            ASSERT_TRUE(hold.holding()) << "the program could not be held";
            std::vector<ScreenPoint> ontoTheLink;
            for (int y = 450; y <= 492; y += 3)
                ontoTheLink.push_back({client.x + 30 + round, client.y + y});
            movePointerAlong(run.display(), ontoTheLink);
        }
        ASSERT_TRUE(waitUntil([&] { return webLinkShows(LinkLook::Blue); }, HoverTimeout))
            << "the link under the resting pointer stayed black";
        ASSERT_TRUE(run.waitUntilIdle());
        EXPECT_TRUE(webLinkShows(LinkLook::Blue)) << "the link turned black again under the resting pointer";
    }
}

}  // namespace
