// What the X server shows, read back from the root window with XGetImage.
// Reads only; finding windows and their places lives in window_lookup.h.
#pragma once

#include <X11/Xlib.h>

#include <compare>
#include <ostream>
#include <vector>

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    auto operator<=>(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& colour);   // "(26, 0, 0)"
inline constexpr Rgb Unreadable{-1, -1, -1};   // equals no colour the screen can show

// Anti-aliased text reaches its colour only in the cores of its strokes, and thin
// strokes may never reach it exactly: this tells the text's colour from its blends.
constexpr bool nearColour(Rgb pixel, Rgb colour, int tolerance = 48)
{
    const auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(pixel.red, colour.red) && close(pixel.green, colour.green) && close(pixel.blue, colour.blue);
}

// A point in a window's client area, where the program's layout places its controls.
struct ClientPoint {
    int x = 0;
    int y = 0;
};
std::ostream& operator<<(std::ostream& out, ClientPoint point);   // "(12, 40)"

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ScreenRect& rect);   // "325x720+500+20"

// A block of the screen as it was when read.
struct ScreenBlock {
    ScreenRect area;
    std::vector<Rgb> pixels;   // row after row
    Rgb at(int x, int y) const { return pixels[y * area.width + x]; }   // from the block's top-left
    bool operator==(const ScreenBlock&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ScreenBlock& block);   // its area and its colours

// `area` must lie on the screen; where it cannot be read every pixel is Unreadable.
ScreenBlock readScreen(Display* display, ScreenRect area);
Rgb readScreenPixel(Display* display, int x, int y);
