/*
 * Turns the collected launches into markdown tables, text only. Each cell or target names a figure
 * by a pointer to a LaunchFigures member, and figureSpread() gathers that figure over a program's
 * launches, so the tables and the targets share one path from samples to median. A missing program
 * or figure is passed along as a null pointer or an empty optional and printed as a dash or "not
 * measured", so no row needs a check of its own.
 */
#include "report.h"

#include "spread.h"

#include <algorithm>
#include <sstream>

namespace {

using Figure = std::optional<double> LaunchFigures::*;

// Launches without the figure are left out, not counted as zero: with 30, nothing and 34, the
// median is 32 over two samples. The result is empty if no launch has it.
std::optional<Spread> figureSpread(const ContenderResults& results, Figure figure)
{
    std::vector<double> samples;
    for (const LaunchFigures& launch : results.launches)
        if (launch.*figure)
            samples.push_back(*(launch.*figure));
    return spreadOf(samples);
}

std::string displayName(const ContenderResults& results)
{
    return results.version.empty() ? results.contender.name : results.contender.name + " " + results.version;
}

// Gives the first entry of that kind, or null. The pointer leads into `results`, so it holds only
// as long as that vector is unchanged.
const ContenderResults* findKind(const std::vector<ContenderResults>& results, ContenderKind kind)
{
    const auto found = std::ranges::find_if(results, [kind](const auto& entry) { return entry.contender.kind == kind; });
    return found == results.end() ? nullptr : &*found;
}

// The peer with the smallest median of `figure`.
const ContenderResults* bestPeer(const std::vector<ContenderResults>& results, Figure figure)
{
    const ContenderResults* best = nullptr;
    for (const ContenderResults& entry : results) {
        const std::optional<Spread> spread = figureSpread(entry, figure);
        // `best` is only ever set to an entry that has a spread, so its median can be read without
        // a check. The strict comparison keeps the earlier of two equal peers: medians 120, 90 and
        // 90 give the second entry.
        if (entry.contender.kind == ContenderKind::Peer && spread &&
            (!best || spread->median < figureSpread(*best, figure)->median))
            best = &entry;
    }
    return best;
}

// "1.42 ×": the median of `figure` over that of the same figure of `other`; "–" where either is missing.
std::string medianRatioText(const ContenderResults& entry, const ContenderResults* other, Figure figure)
{
    const std::optional<Spread> ours = figureSpread(entry, figure);
    const std::optional<Spread> theirs = other ? figureSpread(*other, figure) : std::nullopt;
    // A median of zero in the other program would make the division meaningless, so it counts as
    // missing.
    if (!ours || !theirs || theirs->median <= 0)
        return "–";
    return numberText(ours->median / theirs->median, 2) + " ×";
}

// Writes three tables: start, memory and idle figures for every program, then CPU time and
// instructions per motion without the peers, whose launches leave the motion costs empty. The
// headings repeat the idle span and the motion paces as plain text, so they must follow the
// constants used for measuring.
void writeFigures(std::ostream& out, const std::vector<ContenderResults>& results)
{
    out << "| Program | Start to mapped window (ms) | Start to painted grid (ms) | Peak RSS (MB) "
           "| Idle CPU ticks in 10 s | Idle context switches in 10 s |\n"
        << "|---|---|---|---|---|---|\n";
    for (const ContenderResults& entry : results)
        out << "| " << displayName(entry) << " | " << spreadText(figureSpread(entry, &LaunchFigures::mappedMs), 1)
            << " | " << spreadText(figureSpread(entry, &LaunchFigures::paintedMs), 1) << " | "
            << spreadText(figureSpread(entry, &LaunchFigures::peakResidentMb), 1) << " | "
            << spreadText(figureSpread(entry, &LaunchFigures::idleCpuTicks), 0) << " | "
            << spreadText(figureSpread(entry, &LaunchFigures::idleContextSwitches), 0) << " |\n";
    out << "\n| Program | CPU per motion event over the grid, in a burst (µs) | Against the pixmap floor's "
           "| The same at one motion per ms (µs) | Against the pixmap floor's |\n"
        << "|---|---|---|---|---|\n";
    // The first floor in the results is the base for every ratio below. Its own row therefore
    // reads "1.00 ×" where it was measured, and a further floor is compared with it too.
    const ContenderResults* floor = findKind(results, ContenderKind::Floor);
    for (const ContenderResults& entry : results) {
        if (entry.contender.kind == ContenderKind::Peer)
            continue;
        out << "| " << displayName(entry);
        // Each motion figure fills two cells, the spread and the ratio, so the order of this list
        // has to match the four headings above.
        for (const Figure motion : {&LaunchFigures::motionCpuMicroseconds, &LaunchFigures::pacedMotionCpuMicroseconds})
            out << " | " << spreadText(figureSpread(entry, motion), 1) << " | " << medianRatioText(entry, floor, motion);
        out << " |\n";
    }
    out << "\n| Program | Instructions per motion event over the grid, one per 5 ms (callgrind) "
           "| Against the pixmap floor's |\n"
        << "|---|---|---|\n";
    for (const ContenderResults& entry : results) {
        if (entry.contender.kind == ContenderKind::Peer)
            continue;
        // Only the median is shown, as the opening text promises a single launch under callgrind
        // for each program.
        const std::optional<Spread> instructions = figureSpread(entry, &LaunchFigures::motionInstructions);
        out << "| " << displayName(entry) << " | " << (instructions ? numberText(instructions->median, 0) : "–")
            << " | " << medianRatioText(entry, floor, &LaunchFigures::motionInstructions) << " |\n";
    }
}

// One line of the targets table, with the measured value already put into words. `met` has three
// states, so a target that could not be measured is not shown as missed.
struct TargetRow {
    std::string target;
    std::string measured;
    std::optional<bool> met;   // nothing when it could not be measured
};

// QUORVEL's median of `figure` against another program's median of `otherFigure` (the same
// figure unless given), at most `limit` times it.
TargetRow ratioRow(const std::string& target, const ContenderResults* quorvel, const ContenderResults* other,
                   Figure figure, double limit, Figure otherFigure = nullptr)
{
    // Either program may be null, when it was not among the results. `otherFigure` allows two
    // different figures to be compared, such as the painted grid against the floor's mapped
    // window.
    const std::optional<Spread> ours = quorvel ? figureSpread(*quorvel, figure) : std::nullopt;
    const std::optional<Spread> theirs = other ? figureSpread(*other, otherFigure ? otherFigure : figure) : std::nullopt;
    if (!ours || !theirs || theirs->median <= 0)
        return {target, "not measured", std::nullopt};
    const double ratio = ours->median / theirs->median;
    // The limit is held against the exact ratio, not the rounded text. Medians of 45 and 30 give
    // "1.50 ×", which meets a limit of 1.5; 1.504 prints the same but does not. The other
    // program's name is added because the best peer is known only from the results.
    return {target + " (" + displayName(*other) + ")", numberText(ratio, 2) + " ×", ratio <= limit};
}

// QUORVEL's median (or worst run, with `worst`) below or at `limit`.
TargetRow limitRow(const std::string& target, const ContenderResults* quorvel, Figure figure, double limit,
                   const std::string& unit, bool worst = false)
{
    const std::optional<Spread> ours = quorvel ? figureSpread(*quorvel, figure) : std::nullopt;
    if (!ours)
        return {target, "not measured", std::nullopt};
    // With `worst`, one bad run is enough to miss the target: idle ticks of 0, 0 and 3 have a
    // median of 0 but are judged by the 3.
    const double value = worst ? ours->max : ours->median;
    // An empty unit marks a plain count, printed without decimals. As with ratios, the comparison
    // uses the unrounded value, so 8.34 prints as "8.3 MB" and is over a limit of 8.3.
    return {target, (worst ? "worst run " : "") + numberText(value, unit.empty() ? 0 : 1) + unit, value <= limit};
}

// The list of targets is fixed: a program that was not run still has its rows, marked as not
// measured. The best peer is picked for each figure separately, so the fastest and the lightest
// may be different programs. The numbers in the target texts are written by hand and must be kept
// equal to the limits passed beside them.
void writeTargets(std::ostream& out, const std::vector<ContenderResults>& results)
{
    const ContenderResults* quorvel = findKind(results, ContenderKind::Quorvel);
    const ContenderResults* floor = findKind(results, ContenderKind::Floor);
    const std::vector<TargetRow> rows = {
        ratioRow("CPU per motion event in a burst at most the floor's", quorvel, floor,
                 &LaunchFigures::motionCpuMicroseconds, 1.0),
        ratioRow("CPU per motion event at one motion per ms at most the floor's", quorvel, floor,
                 &LaunchFigures::pacedMotionCpuMicroseconds, 1.0),
        ratioRow("Start to mapped window at most 1.5 × the floor's", quorvel, floor, &LaunchFigures::mappedMs, 1.5),
        ratioRow("Start to painted grid at most 1.6 × the floor's mapped window", quorvel, floor,
                 &LaunchFigures::paintedMs, 1.6, &LaunchFigures::mappedMs),
        ratioRow("Start to mapped window at most 1/3 of the fastest peer's", quorvel,
                 bestPeer(results, &LaunchFigures::mappedMs), &LaunchFigures::mappedMs, 1.0 / 3),
        ratioRow("Peak RSS at most 1/3 of the lightest peer's", quorvel,
                 bestPeer(results, &LaunchFigures::peakResidentMb), &LaunchFigures::peakResidentMb, 1.0 / 3),
        limitRow("Peak RSS at most 8.3 MB", quorvel, &LaunchFigures::peakResidentMb, 8.3, " MB"),
        limitRow("Idle: 0 CPU ticks in 10 s", quorvel, &LaunchFigures::idleCpuTicks, 0, "", true),
        limitRow("Idle: 0 context switches in 10 s", quorvel, &LaunchFigures::idleContextSwitches, 0, "", true),
    };
    out << "| Target (QUORVEL) | Measured | Met |\n|---|---|---|\n";
    for (const TargetRow& row : rows)
        out << "| " << row.target << " | " << row.measured << " | "
            << (row.met ? (*row.met ? "yes" : "**no**") : "–") << " |\n";
}

// Runs are numbered from 1. One that failed can still have given figures to the tables, since only
// its missing ones are left out there.
void writeFailures(std::ostream& out, const std::vector<ContenderResults>& results)
{
    for (const ContenderResults& entry : results)
        for (std::size_t run = 0; run < entry.launches.size(); ++run)
            if (!entry.launches[run].failure.empty())
                out << "- " << entry.contender.name << ", run " << run + 1 << ": " << entry.launches[run].failure
                    << "\n";
}

}  // namespace

std::string markdownReport(const RunDescription& run, const std::vector<ContenderResults>& results)
{
    std::ostringstream out;
    out << "Measured " << run.date << " on " << run.machine << ", with `" << run.command << "`.\n"
        << "One Xvfb (1280x1024x24) with openbox for all programs; " << run.runs
        << " launches of each, taken in turn, after one warm-up launch each, and for QUORVEL and the floors "
           "one more under callgrind to count instructions. Each cell: median (min–max).\n\n";
    writeFigures(out, results);
    // Markdown needs the blank line, or the targets would continue the last table.
    out << "\n";
    writeTargets(out, results);
    // Each note begins with a line break, so the first one also closes the table above it.
    for (const std::string& skipped : run.skipped)
        out << "\nSkipped " << skipped << ".";
    if (!run.skipped.empty())
        out << "\n";
    // Written to a stream of its own first, so that the heading appears only when there is a
    // failure to list.
    std::ostringstream failures;
    writeFailures(failures, results);
    if (!failures.str().empty())
        out << "\nLaunches that did not complete:\n" << failures.str();
    return out.str();
}
