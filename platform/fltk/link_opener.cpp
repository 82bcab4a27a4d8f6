#include "platform/x11/detached_process.h"
#include "platform/platform.h"

#include <string>

namespace platform {

// xdg-open picks the desktop's handler for web and mailto: addresses. It runs detached so
// that a slow browser never holds up the loop; when it is missing nothing is shown.
void openLink(std::string_view address)
{
    std::string argument(address);
    runDetached([&argument] {
        char program[] = "xdg-open";
        char* arguments[] = {program, argument.data(), nullptr};
        execvp(program, arguments);
    });
}

}  // namespace platform
