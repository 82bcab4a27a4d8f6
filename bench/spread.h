// The median, smallest and largest of a set of measurements, and how the benchmark
// prints them. Pure arithmetic and text; nothing here measures.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

std::optional<Spread> spreadOf(std::vector<double> samples);   // nothing for no samples

// "35.1 (33.0–40.2)" with `decimals` digits after the point; "–" for nothing.
std::string spreadText(const std::optional<Spread>& spread, int decimals);
std::string numberText(double value, int decimals);
