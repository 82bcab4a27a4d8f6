// What --max-pixels lets a picture cost, against sums worked by hand: 2^26 pixels allow
// 512 MiB held at once, a row costs 64 bytes a pixel of its width, and no sum wraps round.
#include "picture/decode/picture_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::uint64_t Default = std::uint64_t{1} << 26;
const std::string DefaultBudget = ", more than the 512 MiB --max-pixels 67108864 allows";

}  // namespace

TEST(PictureBudget, HoldingIsMeasuredAgainstEightBytesAPixelOfTheLimit)
{
    struct Case { PictureShape shape; Holding holding; std::uint64_t maxPixels; std::string problem; };
    const Case cases[] = {
        // 256 MiB of canvas and 0.5 MiB of rows: within 512 MiB.
        {{8192, 8192}, {1, 0}, Default, ""},
        // 512 MiB of canvases and the rows: 512.5, shown as 513.
        {{8192, 8192}, {2, 0}, Default, "needs 513 MiB at once to read its 8192x8192 pixels" + DefaultBudget},
        // 536,870,912 - 524,288 bytes of the file beside the rows reach the budget exactly.
        {{8192, 1}, {0, 536346624}, Default, ""},
        {{8192, 1}, {0, 536346625}, Default, "needs 513 MiB at once to read its 8192x1 pixels" + DefaultBudget},
        // A row of 2^23 pixels costs 512 MiB alone; one pixel more passes it.
        {{8388608, 1}, {0, 0}, Default, ""},
        {{8388609, 1}, {0, 0}, Default, "needs 513 MiB at once to read its 8388609x1 pixels" + DefaultBudget},
        // A small limit still leaves 64 MiB: 35 pixels of 7x5 held whole.
        {{7, 5}, {1, 0}, 35, ""},
        {{7, 5}, {0, 67108864}, 35, "needs 65 MiB at once to read its 7x5 pixels, more than the 64 MiB --max-pixels 35 allows"},
        // The size comes first.
        {{7, 5}, {1, 0}, 34, "claims 7x5 pixels, more than --max-pixels 34"},
        {{0, 5}, {0, 0}, Default, "has zero size (0x5)"},
        // 2^62 pixels allowed: 2^65 bytes of budget and of need both stop at the largest value
        // rather than wrapping to little.
        {{2147483648u, 2147483648u}, {1, 0}, std::uint64_t{1} << 62, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height) + " " + std::to_string(c.holding.canvases) +
                     " " + std::to_string(c.holding.bytes));
        EXPECT_EQ(holdingProblem(c.shape, c.holding, c.maxPixels), c.problem);
    }
}

TEST(PictureBudget, FramesTogetherMayHaveTheLimitsPixels)
{
    // 16 frames of 2000x2000 are 64,000,000 pixels; 17 are 68,000,000, past 67,108,864.
    EXPECT_EQ(framesProblem({2000, 2000}, 16, Default), "");
    EXPECT_EQ(framesProblem({2000, 2000}, 17, Default),
              "has 17 or more frames of 2000x2000, more than --max-pixels 67108864 pixels in all");
    // 2^40 frames of 2^32 pixels would wrap to 0 in 64 bits.
    EXPECT_NE(framesProblem({65536, 65536}, std::uint64_t{1} << 40, UINT64_MAX - 1), "");
}
