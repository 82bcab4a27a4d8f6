// Where an output goes: standard output, or a file written under a temporary name in the
// same folder and renamed into place only once complete, so the destination never holds a
// partial picture, not after a write error, a full disk or a signal that ends the program.
#pragma once

#include <string>
#include <string_view>

class OutputFile {
public:
    OutputFile() = default;                 // standard output
    ~OutputFile();                          // a file not committed is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file beside `path`; "" or why not.
    std::string open(const std::string& path);
    void write(std::string_view bytes);      // remembers the first error and writes no more
    // Renames the file into place (or flushes standard output); "" or why it failed, and
    // then nothing is left behind.
    std::string commit();
    void discard();

private:
    int descriptor = 1;
    std::string destination;
    std::string temporary;
    int writeError = 0;
    int signalSlot = -1;   // where the signal handler finds the temporary file's name
};

// Removes the temporary file of an output under way when SIGINT, SIGTERM, SIGHUP or SIGPIPE
// ends the program, which then ends by that signal as it would have; a file size limit
// (SIGXFSZ) fails the write instead.
void removeUnfinishedOutputOnSignals();
