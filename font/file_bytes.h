// A whole file read into memory, for the fonts and the --text file: regular files only, and
// refused unread past a size, so a device or a huge file never fills memory.
#pragma once

#include <cstddef>
#include <string>

// "" or why not ("cannot be opened: ...", "is not a file", "is N bytes, more than ...").
std::string readFileBytes(const std::string& path, std::size_t mostBytes, std::string& bytes);
