/*
 * Opens the file, takes its size from the open descriptor, refuses anything but a regular file
 * within the limit, then reads in a loop. A problem set at one step makes the later ones do
 * nothing, so control still reaches the single close().
 */
#include "font/file_bytes.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string readFileBytes(const std::string& path, std::size_t mostBytes, std::string& bytes)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::string("cannot be opened: ") + std::strerror(errno);
    struct stat status {};
    std::string problem;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        problem = "is not a file";
    else if (static_cast<std::uint64_t>(status.st_size) > mostBytes)
        problem = "is " + std::to_string(status.st_size) + " bytes, more than this program reads (" +
                  std::to_string(mostBytes >> 20) + " MiB)";
    // The string's content counts only when the result is "": a failed open leaves it untouched, a
    // failed read leaves it full size.
    bytes.resize(problem.empty() ? static_cast<std::size_t>(status.st_size) : 0);
    std::size_t done = 0;
    while (problem.empty() && done < bytes.size()) {
        const ssize_t count = ::read(descriptor, bytes.data() + done, bytes.size() - done);
        // An interrupted read (EINTR) sets no problem, so the loop retries at the same offset.
        if (count > 0)
            done += static_cast<std::size_t>(count);
        else if (count == 0)
            bytes.resize(done);   // shorter now than when measured
        else if (errno != EINTR)
            problem = std::string("cannot be read: ") + std::strerror(errno);
    }
    close(descriptor);
    return problem;
}
