/*
 * Reduces samples to median, smallest and largest, and formats them for the report's cells.
 */
#include "spread.h"

#include <algorithm>
#include <cstdio>

std::optional<Spread> spreadOf(std::vector<double> samples)
{
    if (samples.empty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    // For an even count the two middle samples are averaged: 10, 20, 30 and 50 give 25. This
    // relies on the sort above.
    const double median = samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
    return Spread{median, samples.front(), samples.back()};
}

std::string numberText(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string spreadText(const std::optional<Spread>& spread, int decimals)
{
    if (!spread)
        return "–";
    return numberText(spread->median, decimals) + " (" + numberText(spread->min, decimals) + "–" +
           numberText(spread->max, decimals) + ")";
}
