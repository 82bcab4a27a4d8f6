#include "convert/display_opening_failure.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool descriptorsUsedUp()
{
    // The connection would have taken the next free descriptor: this one.
    const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        close(probe);
        return false;
    }
    return errno == EMFILE || errno == ENFILE;
}

}  // namespace

std::string displayOpeningFailure(const std::string& display, std::string_view purpose)
{
    if (descriptorsUsedUp())
        return "too many open files to connect to " + display;
    return display + " cannot be opened" + std::string(purpose);
}
