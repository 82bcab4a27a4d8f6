// A command-line program run as a process of the test, without a shell: standard input,
// output and error are pipes, so a test can hand it a text, converse with it line by line,
// and read what it wrote on each stream and how it ended; it inherits no other descriptor.
// Ends only its own process, by pid.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct CommandOutcome {
    std::string out;
    std::string err;
    std::optional<int> status;   // exit status, or 128 + the signal; nothing if it did not end in time
    long peakKilobytes = 0;      // its largest resident size (and its children's), as the kernel counted it
};

class RunningCommand {
public:
    // `environment` is complete: see environmentWith() in x_session.h.
    RunningCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~RunningCommand();            // ends the process if it still runs
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Queues `text` for standard input; with `thenClose` the input ends after it.
    void send(std::string_view text, bool thenClose = false);
    // Stops reading standard output, as `| head -1` does once it has its line: the
    // command's next write to it fails.
    void closeOutput();
    // Moves data both ways until `done` holds or `timeout` passes; false on the timeout.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    // Until the process has ended and both its streams are closed.
    CommandOutcome finish(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    void pumpOnce(std::chrono::milliseconds wait);
    void closeInput();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::string pending_;
    bool closeAfterPending_ = false;
    std::string out_;
    std::string err_;
    std::optional<int> status_;
    long peakKilobytes_ = 0;
};

// Runs to the end with `input` on standard input.
CommandOutcome runCommand(const std::vector<std::string>& argv, std::string_view input,
                          const std::vector<std::string>& environment,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30));
