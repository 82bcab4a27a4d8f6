// Where an output's bytes land. A regular file, or a name not taken yet, is replaced whole:
// a symlink is followed to its final target, which is replaced in its own folder. Anything
// else (a character device, a FIFO, a file the kernel shows as a link in /proc, as
// /dev/stdout) is written straight into, as a shell's > does. It creates nothing.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

struct OutputPlace {
    std::string path;             // the file replaced, or written straight into
    bool replaced = true;
    std::optional<mode_t> mode;   // the permissions of the file replaced, to keep; none for a new one
    std::string problem;          // why the place cannot be found (a loop of links), or ""
};

OutputPlace findOutputPlace(const std::string& path);

// "dir/a.h" -> "dir/", "a.h" -> "".
std::string folderOf(const std::string& path);
