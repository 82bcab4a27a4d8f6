// Where an output goes: standard output, or a file written under a temporary name in the
// folder of the file it replaces (a symlink's target) and renamed into place only once
// complete, so the destination never holds a partial picture, not after a write error, a
// full disk or a signal that ends the program. A replaced file keeps its mode; a device, a
// FIFO or an open file such as /dev/stdout is written straight into, with no such promise.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

class OutputFile {
public:
    OutputFile() = default;                 // standard output
    ~OutputFile();                          // a file not committed is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for `path`, or opens what is written straight into; "" or why not.
    std::string open(const std::string& path);
    void write(std::string_view bytes);      // remembers the first error and writes no more
    // Renames the file into place (or flushes standard output, or closes what was written
    // straight into); "" or why it failed, and then no temporary file is left behind.
    std::string commit();
    void discard();

private:
    std::string openStraight();
    std::string createTemporary();

    int descriptor = 1;
    std::string name;          // as the command line gave it, for messages
    std::string destination;   // the file replaced or written into; "" for standard output
    std::string temporary;     // "" while writing straight into the destination
    mode_t finishedMode = 0;
    int writeError = 0;
    int signalSlot = -1;   // where the signal handler finds the temporary file's name
};

// Called once at the start, before any other thread: notes the mode a new file gets (the
// umask, read here rather than for each file), and removes the temporary files of the
// outputs under way on every thread when a signal ends the program (every signal whose
// default is to end it, but one the program was started ignoring stays ignored, as nohup
// asks), which then ends by that signal as it would have; a file size limit (SIGXFSZ) fails
// the write instead.
void prepareOutputFiles();

// Creates the folder and those above it that are missing, as mkdir -p does; "" or why not.
std::string createFolders(const std::string& folder);
