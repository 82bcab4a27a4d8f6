#include "convert/descriptor_shortage.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

std::string descriptorShortageFor(const std::string& display)
{
    // The connection would have taken the next free descriptor: this one.
    const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        close(probe);
        return "";
    }
    return errno == EMFILE || errno == ENFILE ? "too many open files to connect to " + display : "";
}
