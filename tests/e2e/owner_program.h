// What the test programs that own a selection share: the text they serve, read from a file
// whole, and SIGUSR1 as the request to end.
#pragma once

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

inline volatile std::sig_atomic_t endRequested = 0;

inline void endOnSigusr1()
{
    std::signal(SIGUSR1, [](int) { endRequested = 1; });
}

inline std::string textOfFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
