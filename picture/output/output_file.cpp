#include "picture/output/output_file.h"

#include "picture/output/output_place.h"
#include "picture/picture_pool.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary files' names for the signal handler, which may only read plain memory and
// lock-free atomics: a slot for each output a worker may hold (its picture and those waiting
// for their turn), and for the main thread's file of several pictures and its preview.
constexpr int Slots = MostJobs * HeldPerJob + 2;
char unfinishedPath[Slots][4096];

// A slot is claimed before its file is made and holds the name once it is: the handler waits
// out a claim, so a file made by one thread while another takes the signal is still removed.
enum SlotState : int { Free, Claimed, Holding };
std::atomic<int> slotState[Slots] = {};
// Set by the handler before it reads the slots: no file is made after that.
std::atomic<bool> ending = false;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// mkstemp makes files only the owner may read; a finished new output gets what a new file
// gets, from the umask read once at the start.
mode_t newFileMode = 0666;

void removeAndEnd(int signal)
{
    ending = true;
    for (int slot = 0; slot < Slots; ++slot) {
        int state = slotState[slot];
        while (state == Claimed)
            state = slotState[slot];
        if (state == Holding)
            unlink(unfinishedPath[slot]);
    }
    // Installed with SA_RESETHAND: raised again, the signal does what it does by default.
    raise(signal);
}

// A slot claimed for a file of a name `length` long, or -1 when none is free (the file is
// then only removed by the program itself). Called with every signal blocked.
int claimSlot(std::size_t length)
{
    if (length >= sizeof unfinishedPath[0])
        return -1;
    for (int slot = 0; slot < Slots; ++slot) {
        int expected = Free;
        if (!slotState[slot].compare_exchange_strong(expected, Claimed))
            continue;
        if (ending) {
            // Another thread is removing the files and ending the program: make no more.
            slotState[slot] = Free;
            for (;;)
                pause();
        }
        return slot;
    }
    return -1;
}

void holdInSlot(int slot, const std::string& path)
{
    if (slot < 0)
        return;
    std::memcpy(unfinishedPath[slot], path.c_str(), path.size() + 1);
    slotState[slot] = Holding;
}

void forgetUnfinished(int slot)
{
    if (slot >= 0)
        slotState[slot] = Free;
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

void prepareOutputFiles()
{
    const mode_t mask = umask(0);
    umask(mask);
    newFileMode = 0666 & ~mask;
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
    finishedMode = place.mode.value_or(newFileMode);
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
    // No signal on this thread between claiming a slot and noting the file in it; another
    // thread's handler waits the claim out.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const int slot = claimSlot(pattern.size());
    descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    const int error = errno;
    if (descriptor >= 0) {
        temporary = pattern;
        signalSlot = slot;
        holdInSlot(slot, temporary);
    } else {
        forgetUnfinished(slot);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
