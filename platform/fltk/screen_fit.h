// Where a window's frame must stand to lie inside an area of the screen: the arithmetic
// alone, with no X connection, so that it can be checked against hand-worked cases.
#pragma once

#include <algorithm>

namespace platform {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// The top-left corner that moves `frame` the least distance into `area`. Where it cannot fit,
// its top-left corner (and so the title bar) stays inside: the left and top edges win.
constexpr ScreenArea fittedInto(ScreenArea frame, ScreenArea area)
{
    frame.x = std::max(std::min(frame.x, area.x + area.width - frame.width), area.x);
    frame.y = std::max(std::min(frame.y, area.y + area.height - frame.height), area.y);
    return frame;
}

// The part of `area` that also lies in `other`; `area` itself where they do not meet.
constexpr ScreenArea overlapOr(ScreenArea area, ScreenArea other)
{
    const int left = std::max(area.x, other.x);
    const int top = std::max(area.y, other.y);
    const int right = std::min(area.x + area.width, other.x + other.width);
    const int bottom = std::min(area.y + area.height, other.y + other.height);
    if (right <= left || bottom <= top)
        return area;
    return {left, top, right - left, bottom - top};
}

}  // namespace platform
