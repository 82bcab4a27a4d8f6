#include "pointer_sweep.h"

#include "x_input.h"

#include <algorithm>
#include <thread>

namespace {

constexpr int Inset = 2;        // keeps clear of the area's edges
constexpr int StepAcross = 3;   // pixels between motions along a row
constexpr int RowSpacing = 9;

struct Position {
    int x = 0;
    int y = 0;
};

// Left to right on one row, right to left on the next, back to the top after the last row.
Position sweepPosition(const ScreenRect& area, int index)
{
    const int stepsPerRow = std::max(2, (area.width - 2 * Inset) / StepAcross);
    const int rows = std::max(1, (area.height - 2 * Inset) / RowSpacing);
    const int row = (index / stepsPerRow) % rows;
    const int step = index % stepsPerRow;
    const int across = row % 2 == 0 ? step : stepsPerRow - 1 - step;
    return {area.x + Inset + across * StepAcross, area.y + Inset + row * RowSpacing};
}

}  // namespace

void sweepPointer(Display* display, const ScreenRect& area, int events, std::chrono::microseconds pace)
{
    const auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < events; ++index) {
        // Paced from the start, so a late motion does not push all later ones back.
        if (pace > std::chrono::microseconds::zero())
            std::this_thread::sleep_until(start + index * pace);
        const Position position = sweepPosition(area, index);
        movePointer(display, position.x, position.y);
    }
}
