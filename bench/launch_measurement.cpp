/*
 * Starts one program per Launch object, times it until its window can be seen, then drives the
 * pointer over it and reads what that cost. measure() takes times, memory, CPU and idle figures
 * from a normal run, while countInstructions() starts the program under callgrind and takes only
 * an instruction count. Both begin with startAndWaitForWindow(), which sets the pid and start time
 * that the later steps rely on. The order of steps matters, since each reading covers what the
 * process has done so far. The destructor ends the process whichever way a run finishes.
 */
#include "launch_measurement.h"

#include "picker_layout.h"
#include "pointer_sweep.h"
#include "process_activity.h"
#include "process_meter.h"
#include "screen.h"
#include "window_lookup.h"
#include "x_input.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto MapTimeout = 30s;
constexpr auto PaintTimeout = 10s;
constexpr auto MemorySettleTime = 1s;   // peak memory is read this long after mapping
// CPU time must stand still this long before a sweep's backlog counts as worked off.
constexpr auto QuietAfterMotion = 200ms;
constexpr auto MotionBacklogTimeout = 10s;
constexpr auto RestBeforeIdle = 1s;
// The report's headings and idle targets say "in 10 s" as fixed text, so a change here has to be
// made there too.
constexpr auto IdleSpan = 10s;
// Longer than QuietAfterMotion because a program under callgrind runs far slower.
constexpr auto QuietUnderCallgrind = 2s;
constexpr auto CallgrindTimeout = 60s;

constexpr Rgb PureRed{255, 0, 0};   // at the red swatch's centre once the grid is painted

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Out of the way of every window, so the program sees no motion while it starts.
void parkPointer(Display* display)
{
    // Coordinates start at 0, so on a 1280 x 1024 screen this is pixel 1279, 1023.
    movePointer(display, DisplayWidth(display, DefaultScreen(display)) - 1,
                DisplayHeight(display, DefaultScreen(display)) - 1);
}

// The process that owns the window: the one named on it, if it is of the launched
// program's process group (a helper the program started), else the launched process.
pid_t windowOwner(const MappedWindow& window, pid_t launched)
{
    // A group's id is the pid of its leader, so this test needs the launched process to lead its
    // own group. With 4100 launched, a window naming 4107 in group 4100 gives 4107; one naming a
    // process of another group gives 4100. An ownerPid of 0 means the window names no process.
    if (window.ownerPid > 0 && getpgid(window.ownerPid) == launched)
        return window.ownerPid;
    return launched;
}

// Where the motions go: the swatch grid, or a peer's whole client area.
ScreenRect motionArea(const Contender& contender, const ScreenRect& client)
{
    if (contender.kind == ContenderKind::Peer)
        return client;
    return {client.x, client.y, PaletteImageWidth, PaletteImageHeight};
}

// Runs callgrind_control with `request` ("--instr=on", "--dump") for the process.
bool askCallgrind(const std::string& request, pid_t pid)
{
    const std::string command = "callgrind_control " + request + " " + std::to_string(pid) + " >/dev/null 2>&1";
    // Only the exit status is used: a command that cannot be found or that reports an error gives
    // false.
    return std::system(command.c_str()) == 0;
}

// The instructions a callgrind output file counts in all.
std::optional<double> callgrindTotal(const std::filesystem::path& file)
{
    // A file that does not exist yet yields no lines and so no total, which lets
    // countInstructions() call this repeatedly until the dump appears. The first line with either
    // key decides; "totals: 812000" gives 812000, as stod skips the blank.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        for (const std::string_view key : {"totals:", "summary:"})
            if (line.starts_with(key))
                return std::stod(line.substr(key.size()));
    }
    return std::nullopt;
}

// One process from start to end. It keeps references to the server, the watch and the contender,
// so all three must outlive it, and it cannot be copied because two copies would both end the same
// process.
class Launch {
public:
    Launch(const XServer& server, WindowWatch& watch, const Contender& contender)
        : server_(server), watch_(watch), contender_(contender)
    {
    }
    ~Launch() { endProcess(pid_); }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // The order is fixed. The pointer is parked and old events are dropped before the start, since
    // dropping them afterwards could lose the new window's creation. The clock is read last, so
    // neither step counts towards the start time. Returns nothing if no window shows within
    // MapTimeout; the process is still ended by the destructor.
    std::optional<MappedWindow> startAndWaitForWindow()
    {
        parkPointer(server_.display);
        watch_.startWatching();
        startedAt_ = Clock::now();
        pid_ = startProgram(server_, contender_.argv);
        return watch_.waitForMappedWindow(MapTimeout);
    }

    // Figures are filled in as the steps succeed, so an early return or a late failure leaves
    // those already taken in place and the rest empty.
    LaunchFigures measure()
    {
        LaunchFigures figures;
        const std::optional<MappedWindow> window = startAndWaitForWindow();
        if (!window) {
            figures.failure = "no window was mapped";
            return figures;
        }
        figures.mappedMs = millisecondsBetween(startedAt_, window->viewableAt);
        const pid_t owner = windowOwner(*window, pid_);
        const ScreenRect client = clientArea(watch_.display(), window->client);
        // Looked for right after mapping, because any step put before it would be added to the
        // painted time. If the grid does not show in time, paintedMs stays empty and the run goes
        // on.
        if (contender_.kind == ContenderKind::Quorvel)
            figures.paintedMs = waitForPaintedGrid(client);

        // Counted from the mapping, not from here: a grid found 300 ms after it leaves about 700
        // ms to wait. Memory is read before the sweeps, so that nothing they allocate can raise
        // the peak.
        std::this_thread::sleep_until(window->viewableAt + MemorySettleTime);
        if (const std::optional<long> peak = peakResidentKilobytes(owner))
            figures.peakResidentMb = *peak / 1024.0;

        const ScreenRect area = motionArea(contender_, client);
        // An empty pace is zero, so these motions follow each other without a pause.
        const std::optional<double> burstCost = motionCpuMicroseconds(owner, area, {});
        const std::optional<double> pacedCost = motionCpuMicroseconds(owner, area, MousePace);
        // Peers are swept as well, so their idle span follows the same motions as the others', but
        // their motion costs are dropped: their area is a whole window, not the grid, and the
        // costs would not compare.
        if (contender_.kind != ContenderKind::Peer) {
            figures.motionCpuMicroseconds = burstCost;
            figures.pacedMotionCpuMicroseconds = pacedCost;
        }

        // Lets work left over from the last sweep finish before the first idle reading.
        std::this_thread::sleep_for(RestBeforeIdle);
        const std::optional<ProcessActivity> before = readProcessActivity(owner);
        std::this_thread::sleep_for(IdleSpan);
        const std::optional<ProcessActivity> after = readProcessActivity(owner);
        if (before && after) {
            // Both counters run from the start of the process, so the difference is what the idle
            // span alone added.
            figures.idleCpuTicks = static_cast<double>(after->cpuTicks - before->cpuTicks);
            figures.idleContextSwitches = static_cast<double>(after->contextSwitches - before->contextSwitches);
        } else {
            figures.failure = "the program ended during the run";
        }
        return figures;
    }

    // Started under callgrind with instrumentation off: only the motions of the sweep are
    // counted, not the start and first drawing, nor the first motion into the window, nor
    // the end.
    LaunchFigures countInstructions(const std::filesystem::path& outputFile)
    {
        LaunchFigures figures;
        const std::optional<MappedWindow> window = startAndWaitForWindow();
        if (!window) {
            figures.failure = "no window was mapped under callgrind";
            return figures;
        }
        const ScreenRect client = clientArea(watch_.display(), window->client);
        // Unlike in measure(), a grid that never shows ends the run here, since a count without it
        // would not be for motions over the grid.
        if (contender_.kind == ContenderKind::Quorvel && !waitForPaintedGrid(client)) {
            figures.failure = "the grid was not painted under callgrind";
            return figures;
        }
        const ScreenRect area = motionArea(contender_, client);
        // This single motion brings the pointer into the window before counting is on.
        sweepPointer(server_.display, area, 1);
        // The process has to be quiet first, or work from the start and the entering motion would
        // still be running when counting begins.
        if (!waitUntilCpuQuiet(pid_, QuietUnderCallgrind, CallgrindTimeout) || !askCallgrind("--instr=on", pid_)) {
            figures.failure = "callgrind did not start counting";
            return figures;
        }
        sweepPointer(server_.display, area, CountedMotionEvents, CountedMotionPace);
        // Callgrind numbers the dumps made on request, so the first one is the output file's name
        // with ".1" added.
        const std::filesystem::path dump = outputFile.string() + ".1";
        std::optional<double> total;
        // Each step needs the one before: the backlog has to be done to be in the count, and the
        // dump has to be asked for before its file can be read. The file is then polled until a
        // total can be read from it.
        const bool dumped = waitUntilCpuQuiet(pid_, QuietUnderCallgrind, CallgrindTimeout) &&
                            askCallgrind("--dump", pid_) &&
                            waitUntil([&] { return (total = callgrindTotal(dump)).has_value(); }, CallgrindTimeout);
        if (!dumped) {
            figures.failure = "callgrind wrote no count";
            return figures;
        }
        // A total of 2,000,000 over 400 motions gives 5,000 for each.
        figures.motionInstructions = *total / CountedMotionEvents;
        return figures;
    }

private:
    // Polled as a separate client reads the screen, every millisecond: the grid counts as
    // painted once the pure red swatch shows.
    std::optional<double> waitForPaintedGrid(const ScreenRect& client)
    {
        // The timeout runs from this call, while the returned time runs from the start of the
        // program.
        const auto deadline = Clock::now() + PaintTimeout;
        while (Clock::now() < deadline) {
            if (readScreenPixel(watch_.display(), client.x + RedSwatchCentre.x, client.y + RedSwatchCentre.y) == PureRed)
                return millisecondsBetween(startedAt_, Clock::now());
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }

    // The program's CPU time for the whole sweep, its backlog included, per motion event.
    std::optional<double> motionCpuMicroseconds(pid_t owner, const ScreenRect& area, std::chrono::microseconds pace)
    {
        // The second reading waits until the process is quiet, because the sweep can end with
        // motions still queued. A use of 150 ms over 5000 motions gives 30 µs each. Without quiet
        // in time, or without either reading, there is no figure.
        const std::optional<std::chrono::nanoseconds> before = cpuTime(owner);
        sweepPointer(server_.display, area, MotionEvents, pace);
        const bool caughtUp = waitUntilCpuQuiet(owner, QuietAfterMotion, MotionBacklogTimeout);
        const std::optional<std::chrono::nanoseconds> after = cpuTime(owner);
        if (!caughtUp || !before || !after)
            return std::nullopt;
        return std::chrono::duration<double, std::micro>(*after - *before).count() / MotionEvents;
    }

    const XServer& server_;
    WindowWatch& watch_;
    const Contender& contender_;
    pid_t pid_ = -1;
    Clock::time_point startedAt_;
};

}  // namespace

bool warmUp(const XServer& server, WindowWatch& watch, const Contender& contender)
{
    Launch launch(server, watch, contender);
    return launch.startAndWaitForWindow().has_value();
}

LaunchFigures measureLaunch(const XServer& server, WindowWatch& watch, const Contender& contender)
{
    Launch launch(server, watch, contender);
    return launch.measure();
}

LaunchFigures countMotionInstructions(const XServer& server, WindowWatch& watch, const Contender& contender)
{
    // The pid in the name keeps benchmarks running at the same time from sharing a file.
    const std::filesystem::path outputFile =
        std::filesystem::temp_directory_path() / ("quorvel-bench-callgrind." + std::to_string(getpid()));
    // Works on a copy, so the caller's contender keeps its own command line. The copy is declared
    // outside the block below because Launch refers to it.
    Contender underCallgrind = contender;
    underCallgrind.argv.insert(underCallgrind.argv.begin(), {"valgrind", "--tool=callgrind", "--instr-atstart=no",
                                                             "--callgrind-out-file=" + outputFile.string()});
    LaunchFigures figures;
    {
        // The block ends the process before the files are removed; callgrind also writes its
        // output file when it exits, which would otherwise leave one behind.
        Launch launch(server, watch, underCallgrind);
        figures = launch.countInstructions(outputFile);
    }
    for (const std::string suffix : {"", ".1"})
        std::filesystem::remove(outputFile.string() + suffix);
    return figures;
}
