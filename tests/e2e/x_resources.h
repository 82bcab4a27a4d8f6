// What one program holds on the X server, counted by resource type through the X-Resource
// extension: windows, pixmaps, graphics contexts, pictures and the like. The program is
// found by its process id. Reads only.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

using ResourceCounts = std::map<std::string, int>;   // type name -> count

// Summed over every connection that `pid` has open; nothing when the server cannot say.
std::optional<ResourceCounts> xResourcesOf(Display* display, pid_t pid);
