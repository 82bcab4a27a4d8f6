// Refuses a run that would write over its own files before anything is written: an output,
// the preview or the depfile that is one of the pictures (under any name: files are compared
// by device and inode), or a preview or depfile that is an output or each other. Reads the file system, changes nothing.
#pragma once

#include "picture/command_line.h"

#include <string>

// Why the run would destroy one of its files, or "".
std::string outputClash(const ImageOptions& options);
