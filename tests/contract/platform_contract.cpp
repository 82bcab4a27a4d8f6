/*
 * Checks window, control and event behaviour through the platform functions alone, so the same
 * cases fit any implementation. Each case function opens the windows it needs, acts, compares what
 * the queries or fetched events say, and closes them again. Clicks come from the ContractDesktop
 * passed in; nextNamedEvent fetches them back. Windows and controls live in the platform layer, so
 * one left open would disturb the next case. The table at the end hands the cases to the test
 * runners.
 */
#include "platform_contract.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::ControlKind;

constexpr int First = 0;
constexpr int Second = 1;

// Only windows 0 and 1 have a title here, so `window` must be one of them. With clients 200 wide,
// windows placed at 20 and 300 lie side by side: the first one ends near 220.
platform::WindowLayout layoutAt(int window, int outerX)
{
    static const char* const Titles[] = {"Contract 0", "Contract 1"};
    return {.outerX = outerX, .outerY = 40, .clientWidth = 200, .clientHeight = 150, .title = Titles[window]};
}

// The next click, control or close event; other activity on the way is passed over. An
// event that never comes gives NoEvent after a few seconds rather than a test that hangs.
platform::Event nextNamedEvent()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        const platform::Event event = platform::pollEvent();
        // Takes in every code between the two names, so it rests on the order of the event codes
        // in platform.h.
        if (event.code >= platform::LeftClickEvent && event.code <= platform::CloseEvent)
            return event;
        // Pauses just when the queue is empty; passed-over activity is drained without delay.
        if (event.code == platform::NoEvent)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

void openingAnOpenWindowFailsAndKeepsIt(ContractDesktop&)
{
    // A failed ASSERT returns from the function at once, which gtest allows only in functions
    // returning void.
    ASSERT_TRUE(platform::openWindow(First, layoutAt(First, 20)));
    ASSERT_TRUE(platform::createControl(First, 5, ControlKind::Text, {10, 10, 80, 14}, "kept"));
    EXPECT_FALSE(platform::openWindow(First, layoutAt(First, 300)));
    EXPECT_TRUE(platform::isWindowOpen(First));
    // Number 5 is the marker: had the refused call replaced the window, its controls would be gone
    // and 5 would be free.
    EXPECT_FALSE(platform::createControl(First, 5, ControlKind::Text, {10, 30, 80, 14}, "again"))
        << "the window and its controls are the ones opened first";
    platform::closeWindow(First);
}

void aControlNumberInUseIsRefused(ContractDesktop&)
{
    ASSERT_TRUE(platform::openWindow(First, layoutAt(First, 20)));
    ASSERT_TRUE(platform::openWindow(Second, layoutAt(Second, 300)));
    ASSERT_TRUE(platform::createControl(First, 7, ControlKind::OptionButton, {10, 10, 80, 14}, "option"));
    EXPECT_FALSE(platform::createControl(First, 7, ControlKind::Text, {10, 30, 80, 14}, "text"));
    EXPECT_FALSE(platform::createControl(Second, 7, ControlKind::Text, {10, 30, 80, 14}, "other window"))
        << "both windows share one number space";
    platform::setOptionOn(7);
    EXPECT_TRUE(platform::isOptionOn(7)) << "the number still names the option";
    platform::closeWindow(Second);
    platform::closeWindow(First);
}

void closingWhatIsClosedChangesNothing(ContractDesktop&)
{
    platform::closeWindow(First);
    ASSERT_TRUE(platform::openWindow(First, layoutAt(First, 20)));
    platform::closeWindow(First);
    platform::closeWindow(First);
    EXPECT_FALSE(platform::isWindowOpen(First));
    EXPECT_TRUE(platform::openWindow(First, layoutAt(First, 20))) << "a closed window opens again";
    platform::closeWindow(First);
}

void controlsOfAClosedWindowAreGone(ContractDesktop&)
{
    ASSERT_TRUE(platform::openWindow(First, layoutAt(First, 20)));
    ASSERT_TRUE(platform::createControl(First, 8, ControlKind::OptionButton, {10, 10, 80, 14}, "option"));
    ASSERT_TRUE(platform::createControl(First, 9, ControlKind::StringField, {10, 30, 150, 18}, "field"));
    platform::setOptionOn(8);
    platform::closeWindow(First);
    EXPECT_FALSE(platform::isOptionOn(8));
    EXPECT_EQ(platform::fieldText(9), "");
    // Writing to numbers that are gone must neither fail nor bring them back, which the check
    // after it confirms for the option.
    platform::setControlText(9, "nobody");
    platform::setOptionOn(8);
    EXPECT_FALSE(platform::isOptionOn(8));
    ASSERT_TRUE(platform::openWindow(Second, layoutAt(Second, 300)));
    EXPECT_TRUE(platform::createControl(Second, 8, ControlKind::Text, {10, 10, 80, 14}, "number free again"));
    platform::closeWindow(Second);
}

void aBurstIsFetchedInOrderEachEventWhereItHappened(ContractDesktop& desktop)
{
    ASSERT_TRUE(platform::openWindow(First, layoutAt(First, 20)));
    // The points follow no order in x or y. If the position were read at fetch time, the events
    // would all say 60, 30 instead of their own place.
    const std::vector<platform::Point> clicks{{10, 12}, {150, 100}, {60, 30}};
    for (const platform::Point& click : clicks)
        desktop.clickAt(First, click);
    for (const platform::Point& click : clicks) {
        const platform::Event event = nextNamedEvent();
        EXPECT_EQ(event.code, platform::LeftClickEvent);
        EXPECT_EQ(event.window, First);
        ASSERT_TRUE(event.pointer) << "a click says where it happened";
        EXPECT_EQ(event.pointer->x, click.x);
        EXPECT_EQ(event.pointer->y, click.y);
    }
    platform::closeWindow(First);
}

void closingAWindowDropsItsQueuedEvents(ContractDesktop& desktop)
{
    ASSERT_TRUE(platform::openWindow(First, layoutAt(First, 20)));
    ASSERT_TRUE(platform::openWindow(Second, layoutAt(Second, 300)));
    desktop.clickAt(First, {10, 10});
    desktop.clickAt(Second, {20, 20});
    const platform::Event first = nextNamedEvent();   // read the burst up to the first click
    EXPECT_EQ(first.window, First);
    desktop.clickAt(First, {30, 30});
    platform::closeWindow(First);
    desktop.clickAt(Second, {40, 40});
    // Of the clicks at 20, 30 and 40 still to be fetched, closing First drops the 30, so 20 and
    // then 40 must follow.
    for (const int expectedY : {20, 40}) {
        const platform::Event event = nextNamedEvent();
        EXPECT_EQ(event.window, Second);
        ASSERT_TRUE(event.pointer);
        EXPECT_EQ(event.pointer->y, expectedY);
    }
    platform::closeWindow(Second);
}

constexpr ContractCase Cases[] = {
    {"opening a window that is open fails and keeps it", openingAnOpenWindowFailsAndKeepsIt},
    {"a control number in use is refused", aControlNumberInUseIsRefused},
    {"closing what is closed changes nothing", closingWhatIsClosedChangesNothing},
    {"the controls of a closed window are gone", controlsOfAClosedWindowAreGone},
    {"a burst is fetched in order, each event where it happened", aBurstIsFetchedInOrderEachEventWhereItHappened},
    {"closing a window drops its queued events", closingAWindowDropsItsQueuedEvents},
};

}  // namespace

std::span<const ContractCase> platformContract()
{
    // The table has static storage, so the span stays valid after the return.
    return Cases;
}
