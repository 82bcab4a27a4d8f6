#include "picture/output/output_place.h"

#include <cerrno>
#include <cstring>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr int MostLinks = 40;   // the kernel's own limit before ELOOP

// A link in /proc/PID/fd names an open file (a pipe, a terminal, a file maybe deleted),
// not a path a file could be renamed onto.
bool isOpenFileLink(const std::string& link)
{
    const std::string folder = folderOf(link);
    struct statfs system {};
    return statfs(folder.empty() ? "." : folder.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

std::optional<std::string> linkTarget(const std::string& link)
{
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(link.c_str(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

std::string problemWith(const std::string& path, int error)
{
    return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

OutputPlace findOutputPlace(const std::string& path)
{
    std::string place = path;
    for (int links = 0; links <= MostLinks; ++links) {
        struct stat status {};
        // Not there (or not reachable): a new file, and creating it beside says why not.
        if (lstat(place.c_str(), &status) != 0)
            return {place, true, {}, ""};
        if (S_ISREG(status.st_mode))
            return {place, true, status.st_mode & 07777, ""};
        if (!S_ISLNK(status.st_mode) || isOpenFileLink(place))
            return {place, false, {}, ""};
        const std::optional<std::string> target = linkTarget(place);
        if (!target)
            return {place, true, {}, problemWith(path, errno)};
        // A relative target is read from the link's own folder.
        place = target->starts_with('/') ? *target : folderOf(place) + *target;
    }
    return {place, true, {}, problemWith(path, ELOOP)};
}
