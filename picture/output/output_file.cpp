#include "picture/output/output_file.h"

#include "picture/output/output_place.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary files' names for the signal handler, which may only read plain memory: one
// slot for the output and one for its preview.
constexpr int Slots = 2;
char unfinishedPath[Slots][4096];
volatile std::sig_atomic_t slotInUse[Slots] = {};

void removeAndEnd(int signal)
{
    for (int slot = 0; slot < Slots; ++slot)
        if (slotInUse[slot] != 0)
            unlink(unfinishedPath[slot]);
    // Installed with SA_RESETHAND: raised again, the signal does what it does by default.
    raise(signal);
}

// The slot now holding `path`, or -1 when none is free (the file is then only removed by
// the program itself).
int rememberUnfinished(const std::string& path)
{
    for (int slot = 0; slot < Slots; ++slot)
        if (slotInUse[slot] == 0 && path.size() < sizeof unfinishedPath[slot]) {
            std::memcpy(unfinishedPath[slot], path.c_str(), path.size() + 1);
            slotInUse[slot] = 1;
            return slot;
        }
    return -1;
}

void forgetUnfinished(int slot)
{
    if (slot >= 0)
        slotInUse[slot] = 0;
}

// mkstemp makes files only the owner may read; a finished new output gets what a new file gets.
mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Every signal whose default action ends the program; SIGKILL and SIGSTOP cannot be caught.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT,   SIGBUS, SIGFPE,
                                 SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,   SIGSTKFLT,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};

void removeOnSignal(int signal)
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction removing {};
    removing.sa_handler = removeAndEnd;
    removing.sa_flags = SA_RESETHAND;
    sigemptyset(&removing.sa_mask);
    sigaction(signal, &removing, nullptr);
}

}  // namespace

void removeUnfinishedOutputOnSignals()
{
    for (int signal : EndingSignals)
        removeOnSignal(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        removeOnSignal(signal);
    // Past a file size limit the write fails and is reported like a full disk, rather than
    // the signal ending the program with the temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string createFolders(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat status {};
        if ((stat(part.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) && mkdir(part.c_str(), 0777) != 0)
            return "cannot create the folder " + part + ": " + std::strerror(errno);
        if (end == std::string::npos)
            return "";
    }
}

OutputFile::~OutputFile()
{
    discard();
}

std::string OutputFile::open(const std::string& path)
{
    const OutputPlace place = findOutputPlace(path);
    if (!place.problem.empty())
        return place.problem;
    name = path;
    destination = place.path;
    finishedMode = place.mode.value_or(newFileMode());
    return place.replaced ? createTemporary() : openStraight();
}

std::string OutputFile::openStraight()
{
    // A file reopened through /proc starts at its beginning: appending keeps what a shell's
    // >> put there before.
    descriptor = ::open(destination.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor < 0)
        return "cannot write " + name + ": " + std::strerror(errno);
    return "";
}

std::string OutputFile::createTemporary()
{
    std::string pattern = folderOf(destination) + ".quorvel-image-XXXXXX";
    // No signal between creating the file and noting it for the handler.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    const int error = errno;
    if (descriptor >= 0) {
        temporary = pattern;
        signalSlot = rememberUnfinished(temporary);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (descriptor < 0)
        return "cannot create a file beside " + name + ": " + std::strerror(error);
    return "";
}

void OutputFile::write(std::string_view bytes)
{
    while (writeError == 0 && !bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(count));
        else if (errno != EINTR)
            writeError = errno;
    }
}

std::string OutputFile::commit()
{
    if (destination.empty())
        return writeError == 0 ? "" : std::string("standard output: ") + std::strerror(writeError);
    if (writeError == 0 && !temporary.empty() && fchmod(descriptor, finishedMode) != 0)
        writeError = errno;
    // A full disk may show only when the file is closed.
    if (close(descriptor) != 0 && writeError == 0)
        writeError = errno;
    descriptor = -1;
    if (writeError == 0 && !temporary.empty() && rename(temporary.c_str(), destination.c_str()) != 0)
        writeError = errno;
    if (writeError != 0) {
        discard();
        return "cannot write " + name + ": " + std::strerror(writeError);
    }
    forgetUnfinished(signalSlot);
    signalSlot = -1;
    temporary.clear();
    return "";
}

void OutputFile::discard()
{
    if (destination.empty())
        return;   // standard output stays open
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
    if (temporary.empty())
        return;
    unlink(temporary.c_str());
    forgetUnfinished(signalSlot);
    signalSlot = -1;
    temporary.clear();
}
