// Error diffusion shared by every mapper into levels or a palette: the kernels, and the rows
// of error carried ahead on a serpentine scan (left to right, then right to left). Pure.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct DiffusionTap {
    int dx;       // ahead in the scan's direction
    int dy;       // rows down
    int weight;   // in 1/divisor of the error
};

struct DiffusionKernel {
    std::span<const DiffusionTap> taps;
    int divisor;
};

inline constexpr DiffusionTap FloydSteinbergTaps[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
inline constexpr DiffusionKernel FloydSteinberg{FloydSteinbergTaps, 16};

// 1/8 to six neighbours: only 3/4 of the error goes on, so highlights and shadows stay clean.
inline constexpr DiffusionTap AtkinsonTaps[] = {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}};
inline constexpr DiffusionKernel Atkinson{AtkinsonTaps, 8};

// The 8x8 Bayer threshold of a place, 0-63: the bits of x^y and y interleaved and reversed,
// which is the classic matrix (row 0: 0 32 8 40 2 34 10 42).
constexpr int bayer8(std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t mixed = x ^ y;
    int value = 0;
    for (int bit = 0; bit < 3; ++bit)
        value = value << 2 | static_cast<int>((mixed >> bit & 1) << 1 | (y >> bit & 1));
    return value;
}

// Errors of `Channels` values a pixel, in 1/Unit of a 0-255 step, for this row and the two
// below (Atkinson reaches two rows down), with two pixels of margin each side so a tap
// never needs an edge test.
template <int Channels>
class DiffusionRows {
public:
    static constexpr int Unit = 4096;
    using Error = std::array<int, Channels>;

    explicit DiffusionRows(std::uint32_t width) : width(width)
    {
        for (std::vector<int>& row : rows)
            row.assign((std::size_t{width} + 4) * Channels, 0);
    }

    std::uint32_t rowWidth() const { return width; }

    // One row on: the next row's error becomes this row's and a cleared row joins at the bottom.
    void nextRow()
    {
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        std::fill(rows.back().begin(), rows.back().end(), 0);
    }

    // The error carried into pixel x of this row.
    const int* carried(std::uint32_t x) const { return &rows[0][(std::size_t{x} + 2) * Channels]; }

    // The error of pixel x handed to its neighbours, `step` 1 scanning right, -1 left. The
    // kernel is a template argument so that its taps and divisor compile to constants.
    template <const DiffusionKernel& Kernel>
    void spread(std::uint32_t x, int step, const Error& error)
    {
        Error share{};
        for (int channel = 0; channel < Channels; ++channel)
            share[channel] = error[channel] / Kernel.divisor;
        const std::size_t here = (std::size_t{x} + 2) * Channels;
        for (const DiffusionTap& tap : Kernel.taps) {
            int* target = &rows[tap.dy][here + static_cast<std::size_t>(step * tap.dx * Channels)];
            for (int channel = 0; channel < Channels; ++channel)
                target[channel] += share[channel] * tap.weight;
        }
    }

private:
    std::uint32_t width;
    std::array<std::vector<int>, 3> rows;
};

// One row in serpentine order: `visit(x, carried)` returns the error to spread, or nothing for
// a pixel that passes none on. Margins beyond the picture's edges take error never read back.
template <const DiffusionKernel& Kernel, int Channels, typename Visit>
void diffuseRow(DiffusionRows<Channels>& rows, std::uint32_t rowIndex, Visit visit)
{
    const std::uint32_t width = rows.rowWidth();
    const bool rightToLeft = rowIndex % 2 == 1;
    const int step = rightToLeft ? -1 : 1;
    for (std::uint32_t i = 0; i < width; ++i) {
        const std::uint32_t x = rightToLeft ? width - 1 - i : i;
        if (const auto error = visit(x, rows.carried(x)))
            rows.template spread<Kernel>(x, step, *error);
    }
    rows.nextRow();
}

// diffuseRow() with the kernel the dithering names: Floyd-Steinberg or Atkinson.
template <int Channels, typename Visit>
void diffuseRow(bool atkinson, DiffusionRows<Channels>& rows, std::uint32_t rowIndex, Visit visit)
{
    if (atkinson)
        diffuseRow<Atkinson>(rows, rowIndex, visit);
    else
        diffuseRow<FloydSteinberg>(rows, rowIndex, visit);
}
