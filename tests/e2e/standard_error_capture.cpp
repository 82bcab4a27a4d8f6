/*
 * Points file descriptor 2 at a freshly emptied file for an object's lifetime and puts the earlier
 * one back at its end; fileText reads such a file back.
 */
#include "standard_error_capture.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

StandardErrorCapture::StandardErrorCapture(const std::filesystem::path& file)
    : saved(dup(STDERR_FILENO)), capture(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
{
    std::fflush(stderr);
    dup2(capture, STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture()
{
    // What is still buffered belongs to the capture, so it goes out before the descriptor changes
    // back.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(capture);
}

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}
