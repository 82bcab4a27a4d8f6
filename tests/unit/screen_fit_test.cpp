/*
 * Checks two calculations on screen rectangles, fittedInto and overlapOr, with fixed numbers for
 * left, top, width and height, so no display is involved.
 */
#include "platform/fltk/screen_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenArea;

TEST(ScreenFitTest, MovesTheLeastDistanceAndKeepsTheTopLeftCornerWhereItCannotFit)
{
    // Hand-worked on a 1024 x 576 work area below a 24-pixel panel.
    constexpr ScreenArea Work{0, 24, 1024, 576};
    struct Case {
        const char* what;
        ScreenArea frame;
        ScreenArea expected;
    };
    // The second frame would end at 800 + 327 = 1127, past 1024, so its left edge moves to 1024 -
    // 327 = 697. Sizes stay as they are even when a frame is larger than the work area.
    const Case cases[] = {
        {"fits where asked", {500, 30, 327, 400}, {500, 30, 327, 400}},
        {"sticks out right", {800, 30, 327, 400}, {697, 30, 327, 400}},
        {"off the left and above the panel", {-73, 0, 382, 545}, {0, 24, 382, 545}},
        {"too tall: its top stays on the work area", {500, 20, 327, 746}, {500, 24, 327, 746}},
        {"too wide and too tall", {-5, 700, 1100, 800}, {0, 24, 1100, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::fittedInto(c.frame, Work), c.expected);
    }
}

TEST(ScreenFitTest, AWorkAreaIsCutToItsMonitor)
{
    // _NET_WORKAREA spans both monitors of a 1920 + 1280 desktop with a panel on the first.
    constexpr ScreenArea Spanning{0, 0, 3200, 1050};
    EXPECT_EQ(platform::overlapOr({1920, 0, 1280, 1024}, Spanning), (ScreenArea{1920, 0, 1280, 1024}));
    EXPECT_EQ(platform::overlapOr({0, 0, 1920, 1080}, Spanning), (ScreenArea{0, 0, 1920, 1050}));
    // These two areas share no pixel, and the first argument comes back unchanged instead of an
    // empty area.
    EXPECT_EQ(platform::overlapOr({0, 0, 800, 600}, {900, 0, 100, 100}), (ScreenArea{0, 0, 800, 600}));
}

}  // namespace
