/*
 * Starts a program with pipes on its three standard streams and moves data both ways from a single
 * thread. Text given to send() only waits in a queue; pumpOnce() does the writing, the reading and
 * the check for the process's end, and it runs only inside pumpUntil() or finish(). A descriptor
 * of -1 means closed throughout, which is how finish() recognises that both output streams have
 * ended.
 */
#include "command_run.h"

#include "x_session.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A command that ends before it has read all its input must not end the test with SIGPIPE.
const bool pipeSignalIgnored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

void closeDescriptor(int& descriptor)
{
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
}

// Reads what is there; closes the descriptor at the end of the stream.
void drain(int& descriptor, std::string& into)
{
    char chunk[65536];
    const ssize_t count = read(descriptor, chunk, sizeof chunk);
    if (count > 0)
        into.append(chunk, static_cast<std::size_t>(count));
    else if (count == 0 || errno != EINTR)
        closeDescriptor(descriptor);
}

}  // namespace

RunningCommand::RunningCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return;
    // Copied and turned into pointer arrays before the fork, so that the child allocates nothing
    // between fork and exec.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = environment;
    std::vector<char*> argumentPointers = pointersTo(arguments);
    std::vector<char*> variablePointers = pointersTo(variables);
    pid_ = fork();
    if (pid_ == 0) {
        setpgid(0, 0);   // so that ending it reaches whatever it started too
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // What the test runner left open would count against a command run with few descriptors.
        close_range(STDERR_FILENO + 1, ~0U, 0);
        std::signal(SIGPIPE, SIG_DFL);
        execvpe(argumentPointers[0], argumentPointers.data(), variablePointers.data());
        _exit(127);
    }
    // The child's ends must go here: while this process held a write end, reading would never
    // reach the end of the stream.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input_ = in[1];
    output_ = out[0];
    errors_ = err[0];
    // A text larger than the pipe holds would otherwise block the write while the command itself
    // blocks on output nobody is reading.
    fcntl(input_, F_SETFL, O_NONBLOCK);
}

RunningCommand::~RunningCommand()
{
    closeInput();
    closeDescriptor(output_);
    closeDescriptor(errors_);
    if (!status_)
        endProcess(pid_);
}

void RunningCommand::closeOutput()
{
    closeDescriptor(output_);
}

void RunningCommand::send(std::string_view text, bool thenClose)
{
    pending_.append(text);
    closeAfterPending_ = closeAfterPending_ || thenClose;
    if (pending_.empty() && closeAfterPending_)
        closeInput();
}

void RunningCommand::closeInput()
{
    closeDescriptor(input_);
}

void RunningCommand::pumpOnce(std::chrono::milliseconds wait)
{
    // poll skips negative descriptors, so closed streams drop out; input is left out while nothing
    // is queued, since a writable pipe would end each wait at once.
    pollfd streams[3] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}, {pending_.empty() ? -1 : input_, POLLOUT, 0}};
    poll(streams, 3, static_cast<int>(wait.count()));
    if (streams[0].revents != 0)
        drain(output_, out_);
    if (streams[1].revents != 0)
        drain(errors_, err_);
    if (streams[2].revents & POLLOUT) {
        const ssize_t count = write(input_, pending_.data(), pending_.size());
        if (count > 0)
            pending_.erase(0, static_cast<std::size_t>(count));
        if (pending_.empty() && closeAfterPending_)
            closeInput();
    } else if (streams[2].revents != 0) {   // the reader is gone
        pending_.clear();
        closeInput();
    }
    int rawStatus = 0;
    rusage usage {};
    // Reaps at most once: after that the pid may belong to another process. Death by SIGKILL (9)
    // is reported as 137.
    if (!status_ && pid_ > 0 && wait4(pid_, &rawStatus, WNOHANG, &usage) == pid_) {
        status_ = WIFEXITED(rawStatus) ? WEXITSTATUS(rawStatus) : 128 + WTERMSIG(rawStatus);
        peakKilobytes_ = usage.ru_maxrss;
    }
}

bool RunningCommand::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Rounded up, so that a remaining 0.4 ms waits 1 ms instead of counting as a timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // The process ending does not wake poll, so short waits keep its status checked.
        pumpOnce(std::min(left, std::chrono::milliseconds(20)));
    }
    return true;
}

CommandOutcome RunningCommand::finish(std::chrono::milliseconds timeout)
{
    // The exit alone is not enough: output may still sit in the pipes.
    pumpUntil([this] { return status_ && output_ < 0 && errors_ < 0; }, timeout);
    return {out_, err_, status_, peakKilobytes_};
}

CommandOutcome runCommand(const std::vector<std::string>& argv, std::string_view input,
                          const std::vector<std::string>& environment, std::chrono::milliseconds timeout)
{
    RunningCommand command(argv, environment);
    command.send(input, true);
    return command.finish(timeout);
}
