// The table's pixel format of a name, for tests that name their formats: a name the table
// lacks throws, so a typo fails its own test instead of reading through a null pointer.
#pragma once

#include "picture/pixels/pixel_format.h"

#include <stdexcept>
#include <string>
#include <string_view>

inline const PixelFormat& namedFormat(std::string_view name)
{
    const PixelFormat* found = findPixelFormat(name);
    if (found == nullptr)
        throw std::runtime_error("no format " + std::string(name));
    return *found;
}
