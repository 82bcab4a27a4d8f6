// Hands this process's standard error to a file while it lives: a program started meanwhile
// keeps writing its own standard error there, so a test can read afterwards what it said.
#pragma once

#include <filesystem>
#include <string>

class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const std::filesystem::path& file);
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

private:
    int saved;
    int capture;
};

// The whole file as it is now; empty when it cannot be read.
std::string fileText(const std::filesystem::path& file);
