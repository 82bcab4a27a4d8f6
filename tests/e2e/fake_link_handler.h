// A stand-in for the desktop's xdg-open: a script in a temporary directory that records the
// arguments of every call, one per line, and then sleeps 5 s as a slow browser would.
// The program finds it once the directory comes first on its PATH; nothing is opened.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class FakeLinkHandler {
public:
    FakeLinkHandler();
    ~FakeLinkHandler();   // removes the directory; calls still sleeping end by themselves
    FakeLinkHandler(const FakeLinkHandler&) = delete;
    FakeLinkHandler& operator=(const FakeLinkHandler&) = delete;

    bool ready() const { return !directory_.empty(); }
    // "PATH=..." with the script's directory first, for the program's environment.
    std::string pathEntry() const;
    // Every argument handed over so far, in order, one entry per line the script wrote.
    std::vector<std::string> recordedArguments() const;

private:
    std::filesystem::path directory_;
};
