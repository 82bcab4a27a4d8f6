#include "picture/output_file.h"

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
    std::signal(signal, SIG_DFL);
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

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// mkstemp makes files only the owner may read; a finished output gets what a new file gets.
mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void removeUnfinishedOutputOnSignals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        std::signal(signal, removeAndEnd);
    // Past a file size limit the write fails and is reported like a full disk, rather than
    // the signal ending the program with the temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
}

OutputFile::~OutputFile()
{
    discard();
}

std::string OutputFile::open(const std::string& path)
{
    destination = path;
    std::string pattern = folderOf(path) + ".quorvel-image-XXXXXX";
    descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        descriptor = -1;
        return std::string("cannot create a file beside ") + path + ": " + std::strerror(errno);
    }
    temporary = pattern;
    signalSlot = rememberUnfinished(temporary);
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
    if (temporary.empty())
        return writeError == 0 ? "" : std::string("standard output: ") + std::strerror(writeError);
    if (writeError == 0 && fchmod(descriptor, newFileMode()) != 0)
        writeError = errno;
    // A full disk may show only when the file is closed.
    if (close(descriptor) != 0 && writeError == 0)
        writeError = errno;
    descriptor = -1;
    if (writeError == 0 && rename(temporary.c_str(), destination.c_str()) != 0)
        writeError = errno;
    if (writeError != 0) {
        discard();
        return "cannot write " + destination + ": " + std::strerror(writeError);
    }
    forgetUnfinished(signalSlot);
    signalSlot = -1;
    temporary.clear();
    return "";
}

void OutputFile::discard()
{
    if (temporary.empty())
        return;
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
    unlink(temporary.c_str());
    forgetUnfinished(signalSlot);
    signalSlot = -1;
    temporary.clear();
}
