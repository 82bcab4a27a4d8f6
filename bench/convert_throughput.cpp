// quorvel-convert's throughput: 10^6 lines of colours through --template, against GNU sed
// doing s/^/x/ on the same input in the same run, both reading a file and writing to
// /dev/null. The programs take turns after one warm-up each; each figure is the median of
// the runs with the smallest and largest in brackets: wall time, and CPU time (user +
// system, from wait4) which the other work on a shared machine disturbs less.
// Usage: quorvel_convert_bench [RUNS] [RESULTS.md]   (5 runs by default)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr long LineCount = 1'000'000;
constexpr const char* Template = "#define COLOUR_[H-R][H-G][H-B] 0x[H-16bW]";

struct Timing {
    double wallMilliseconds = 0;
    double cpuMilliseconds = 0;
};

struct Contender {
    std::string name;
    std::vector<std::string> argv;
    std::vector<Timing> timings;
};

// Lines of "#RRGGBB" from a fixed sequence, so every run and every machine converts the same.
std::string writeInput()
{
    char path[] = "/tmp/quorvel-convert-bench-XXXXXX";
    const int descriptor = mkstemp(path);
    FILE* file = fdopen(descriptor, "w");
    std::uint32_t state = 12345;
    for (long i = 0; i < LineCount; ++i) {
        state = state * 1664525u + 1013904223u;
        std::fprintf(file, "#%06X\n", state >> 8);
    }
    std::fclose(file);
    return path;
}

// Runs `argv` with `input` on standard input and `output` as standard output.
Timing run(const std::vector<std::string>& argv, const std::string& input, const char* output)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input.c_str(), O_RDONLY);
        const int out = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : argv)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "convert bench: %s failed\n", argv[0].c_str());
        std::exit(1);
    }
    const auto milliseconds = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    return {std::chrono::duration<double, std::milli>(wall).count(),
            milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

std::string firstLineOf(const std::string& command)
{
    FILE* pipe = popen(command.c_str(), "r");
    char line[256] = "";
    if (pipe && std::fgets(line, sizeof line, pipe) == nullptr)
        line[0] = '\0';
    if (pipe)
        pclose(pipe);
    std::string text = line;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The command's output must be right before its speed means anything.
void checkOutput(const std::string& convert, const std::string& input)
{
    char path[] = "/tmp/quorvel-convert-bench-out-XXXXXX";
    close(mkstemp(path));
    run({convert, "--template", Template}, input, path);
    std::ifstream output(path);
    long lines = 0;
    std::string first;
    for (std::string line; std::getline(output, line); ++lines)
        if (lines == 0)
            first = line;
    std::remove(path);
    const std::string expected = firstLineOf(convert + " --template '" + Template + "' \"$(head -n 1 " + input + ")\"");
    if (lines != LineCount || first != expected) {
        std::fprintf(stderr, "convert bench: %ld lines, the first \"%s\" where \"%s\" was due\n", lines, first.c_str(),
                     expected.c_str());
        std::exit(1);
    }
}

struct Spread {
    double median, minimum, maximum;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::string cell(const Spread& spread)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f (%.0f–%.0f)", spread.median, spread.minimum, spread.maximum);
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string input = writeInput();
    checkOutput(QUORVEL_CONVERT_BINARY, input);

    std::vector<Contender> contenders = {
        {"quorvel-convert --template", {QUORVEL_CONVERT_BINARY, "--template", Template}, {}},
        {firstLineOf("sed --version") + " s/^/x/", {"sed", "s/^/x/"}, {}},
    };
    for (Contender& contender : contenders)
        run(contender.argv, input, "/dev/null");   // warm-up: the file and the programs in the cache
    for (int round = 0; round < runs; ++round)
        for (Contender& contender : contenders)
            contender.timings.push_back(run(contender.argv, input, "/dev/null"));
    std::remove(input.c_str());

    std::string table = "Measured " + firstLineOf("date -u '+%Y-%m-%d %H:%M UTC'") + " on " +
                        firstLineOf("sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo") + ", nproc " +
                        firstLineOf("nproc") + ", with `bash bench/convert.sh " + std::to_string(runs) + "`.\n" +
                        "10^6 lines of `#RRGGBB` through `--template '" + std::string(Template) +
                        "'`, against sed on the same file, " + std::to_string(runs) +
                        " runs each taken in turn after one warm-up; output to /dev/null. Each cell: median "
                        "(min–max).\n\n| Program | Wall time (ms) | CPU time (ms) |\n|---|---|---|\n";
    std::vector<std::pair<Spread, Spread>> spreads;
    for (const Contender& contender : contenders) {
        std::vector<double> wall, cpu;
        for (const Timing& timing : contender.timings) {
            wall.push_back(timing.wallMilliseconds);
            cpu.push_back(timing.cpuMilliseconds);
        }
        spreads.emplace_back(spreadOf(wall), spreadOf(cpu));
        table += "| " + contender.name + " | " + cell(spreads.back().first) + " | " + cell(spreads.back().second) + " |\n";
    }
    char ratios[256];
    std::snprintf(ratios, sizeof ratios,
                  "\nquorvel-convert against sed, medians: %.2f × the wall time, %.2f × the CPU time (target: at most 1).\n",
                  spreads[0].first.median / spreads[1].first.median, spreads[0].second.median / spreads[1].second.median);
    table += ratios;
    std::fputs(table.c_str(), stdout);
    if (argc > 2)
        std::ofstream(argv[2]) << table;
    return 0;
}
