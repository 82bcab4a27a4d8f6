// QUORVEL against the colour pickers a user would install instead, and against the
// pixmap floor, in one run on one private Xvfb with openbox. Prints a markdown table and
// saves it. Usage: quorvel_bench [--runs N] [--results FILE] [--command TEXT] [--only NAME]...
// (--only measures just the programs named, as the tables name them: for quick checks.)
#include "contenders.h"
#include "launch_measurement.h"
#include "report.h"
#include "window_watch.h"
#include "x_session.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/utsname.h>
#include <thread>

namespace {

// The defaults hold for each option the command line leaves out.
struct Options {
    int runs = 5;
    std::string resultsFile;
    // Not executed: it is only handed on to the report's run description.
    std::string command = "quorvel_bench";
    std::vector<std::string> only;   // empty: every program
};

// Arguments are read as name and value pairs; an unknown name gives nullopt, which main answers
// with the usage text. A repeated option overrides the earlier one, except --only, which collects
// names.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--runs")
            options.runs = std::stoi(argv[i + 1]);
        else if (name == "--results")
            options.resultsFile = argv[i + 1];
        else if (name == "--command")
            options.command = argv[i + 1];
        else if (name == "--only")
            options.only.emplace_back(argv[i + 1]);
        else
            return std::nullopt;
    }
    // With the program's own name counted, complete pairs make argc odd. A lone "--runs" gives
    // argc 2: the loop never looks at it, and this check rejects it.
    if (argc % 2 == 0 || options.runs < 1)
        return std::nullopt;
    return options;
}

// Runs the command through the shell and returns its standard output without the trailing
// newlines. The exit status is dropped, so callers recognise failure by an empty result.
std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        // A line longer than 255 characters arrives in several pieces, which the appending joins
        // again.
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe))
            output += chunk;
        pclose(pipe);
    }
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// Takes the first match, since the file repeats the entry for each processor. From "model name :
// X" the text starts two past the colon, skipping the colon and the space.
std::string cpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.starts_with("model name"))
            return line.substr(line.find(':') + 2);
    return "unknown CPU";
}

// The single quotes keep the shell from expanding ${Version}, which dpkg-query itself must fill
// in. An unknown package gives an empty string, its error message being discarded.
std::string debianVersion(const std::string& package)
{
    return commandOutput("dpkg-query -W -f='${Version}' '" + package + "' 2>/dev/null");
}

std::string machineDescription()
{
    utsname system{};
    uname(&system);
    return cpuModel() + ", nproc " + std::to_string(std::thread::hardware_concurrency()) + ", Linux " +
           system.release + ", Xvfb " + debianVersion("xvfb") + ", openbox " + debianVersion("openbox");
}

std::string utcNow()
{
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    return text;
}

// A name with a slash is a path and is checked directly, as the shell would not search PATH for it
// either. For other names "command -v" prints nothing when the program is not found.
bool onPath(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return std::filesystem::exists(program);
    return !commandOutput("command -v '" + program + "'").empty();
}

// The programs that can run here, each started once so that all are measured warm.
std::vector<ContenderResults> readyContenders(const XServer& server, WindowWatch& watch, const Options& options,
                                              std::vector<std::string>& skipped)
{
    std::vector<ContenderResults> ready;
    for (const Contender& contender : allContenders()) {
        // Programs left out for whatever reason get a line in skipped, which main passes to the
        // report.
        if (!options.only.empty() && std::ranges::find(options.only, contender.name) == options.only.end()) {
            skipped.push_back(contender.name + ": left out by --only");
            continue;
        }
        if (!onPath(contender.argv[0])) {
            skipped.push_back(contender.name + ": not installed");
            continue;
        }
        std::cerr << "warming up " << contender.name << "\n";
        if (!warmUp(server, watch, contender)) {
            skipped.push_back(contender.name + ": its window did not show");
            continue;
        }
        const std::string version = contender.debianPackage.empty() ? "" : debianVersion(contender.debianPackage);
        // The launch list starts empty: the warm-up launch is not among the results.
        ready.push_back({contender, version, {}});
    }
    return ready;
}

// QUORVEL and the floors once more each, under callgrind.
void countInstructions(const XServer& server, WindowWatch& watch, std::vector<ContenderResults>& results,
                       std::vector<std::string>& skipped)
{
    // Both tools are needed; if either is missing, the timed results stand and only this part is
    // skipped.
    if (!onPath("valgrind") || !onPath("callgrind_control")) {
        skipped.push_back("instructions per motion: valgrind is not installed");
        return;
    }
    for (ContenderResults& entry : results) {
        if (entry.contender.kind == ContenderKind::Peer)
            continue;
        std::cerr << "counting instructions: " << entry.contender.name << "\n";
        // Appended to the same list as the timed launches, so with 5 runs QUORVEL and the floors
        // end with 6 entries and peers with 5. Code that reads launches must allow for that extra
        // one.
        entry.launches.push_back(countMotionInstructions(server, watch, entry.contender));
    }
}

// Every program launched in turn, `runs` times, on one server that ends with the run.
std::optional<std::vector<ContenderResults>> measureAll(const Options& options, std::vector<std::string>& skipped)
{
    XServer server;
    if (!startXServer(server))
        return std::nullopt;
    std::vector<ContenderResults> results;
    {
        // The watch lives in its own block so that, after the measurements, it is destroyed while
        // the server it is connected to still runs.
        WindowWatch watch(server.displayName);
        if (!watch.connected()) {
            stopXServer(server);
            return std::nullopt;
        }
        results = readyContenders(server, watch, options, skipped);
        const int runs = options.runs;
        // Each round launches every program once instead of finishing one program first, so a slow
        // spell of the machine is spread over all of them.
        for (int round = 1; round <= runs; ++round)
            for (ContenderResults& entry : results) {
                std::cerr << "run " << round << "/" << runs << ": " << entry.contender.name << "\n";
                entry.launches.push_back(measureLaunch(server, watch, entry.contender));
            }
        // Comes after the last timed round, so that no timed launch shares the machine with the
        // much slower callgrind runs.
        countInstructions(server, watch, results, skipped);
    }
    stopXServer(server);
    return results;
}

}  // namespace

// Exits with 2 for a bad command line, 1 if no measuring session could be set up, and 0 once the
// report is printed.
int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: quorvel_bench [--runs N] [--results FILE] [--command TEXT] [--only NAME]...\n";
        return 2;
    }
    // The date is taken before measuring, so it marks the start of the run. The skipped list is
    // empty here and filled by measureAll through its reference.
    RunDescription run{.date = utcNow(), .machine = machineDescription(), .command = options->command,
                       .runs = options->runs, .skipped = {}};
    const std::optional<std::vector<ContenderResults>> results = measureAll(*options, run.skipped);
    if (!results) {
        std::cerr << "quorvel_bench: could not start Xvfb with openbox\n";
        return 1;
    }
    const std::string report = markdownReport(run, *results);
    std::cout << report;
    // The heading goes only into the file; standard output gets the bare report.
    if (!options->resultsFile.empty())
        std::ofstream(options->resultsFile) << "# QUORVEL benchmark results\n\n" << report;
    return 0;
}
