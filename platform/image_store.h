// The images of platform.h kept as plain memory buffers by number, shared by every
// platform implementation. It does not paint: each platform copies rasterOf() to its windows.
#pragma once

#include "picker/raster.h"

#include <cstdint>

namespace platform {

// The image's pixels, or nullptr when there is no such image. The pointer stays
// valid until the image is freed; the pixels change with every drawing call.
const Raster* rasterOf(int image);

// Grows whenever the image's pixels may have changed and is never reused, even by an
// image created again under the same number; 0 when there is no such image. A platform
// that mirrors an image elsewhere refreshes the mirror only when this moved.
std::uint64_t imageRevision(int image);

}  // namespace platform
