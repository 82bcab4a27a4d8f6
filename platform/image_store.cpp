/*
 * Keeps images in a map by number and stamps each with a revision from one shared counter.
 * createImage() and grabBlock() install whole rasters through storeImage(), while the drawing
 * calls change a stored raster in place and then stamp it. Drawing on a number without an image
 * does nothing, and reading from one gives 0 or nullptr.
 */
#include "platform/image_store.h"

#include "platform/platform.h"

#include <map>
#include <new>
#include <stdexcept>
#include <utility>

namespace platform {
namespace {

struct StoredImage {
    Raster raster;
    std::uint64_t revision = 0;
};

std::map<int, StoredImage> images;
// Shared by all images and raised before use: the first stamp is 1, and freeing an image does not
// turn it back.
std::uint64_t lastRevision = 0;

StoredImage* find(int image)
{
    const auto found = images.find(image);
    return found == images.end() ? nullptr : &found->second;
}

void markChanged(StoredImage& stored)
{
    stored.revision = ++lastRevision;
}

// Installs `raster` under `image`, replacing what was there; out of memory is a result, not a throw.
template <typename MakeRaster>
bool storeImage(int image, MakeRaster makeRasterFor)
{
    try {
        // Built before the map is touched, so running out of memory here leaves the old image and
        // its revision intact. It also lets a block be grabbed from the very image it replaces.
        Raster raster = makeRasterFor();
        StoredImage& stored = images[image];
        stored.raster = std::move(raster);
        markChanged(stored);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

}  // namespace

const Raster* rasterOf(int image)
{
    const StoredImage* stored = find(image);
    return stored ? &stored->raster : nullptr;
}

std::uint64_t imageRevision(int image)
{
    const StoredImage* stored = find(image);
    return stored ? stored->revision : 0;
}

bool createImage(int image, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    return storeImage(image, [&] { return makeRaster(width, height); });
}

void freeImage(int image)
{
    // Ends the life of any pointer rasterOf() gave for this image; an absent number is ignored.
    images.erase(image);
}

// A memory buffer needs no drawing session; both exist for the platforms that do.
void beginDrawing(int) {}
void endDrawing(int) {}

void fillBox(int image, int x, int y, int width, int height, Color24 color)
{
    if (StoredImage* stored = find(image)) {
        ::fillBox(stored->raster, x, y, width, height, color);
        // Stamped without checking whether a pixel really changed, so a box outside the image
        // costs at most a needless refresh.
        markChanged(*stored);
    }
}

void fillDisc(int image, int centreX, int centreY, int radius, Color24 color)
{
    if (StoredImage* stored = find(image)) {
        ::fillDisc(stored->raster, centreX, centreY, radius, color);
        markChanged(*stored);
    }
}

Color24 readPixel(int image, int x, int y)
{
    const StoredImage* stored = find(image);
    return stored ? ::readPixel(stored->raster, x, y) : 0;
}

void drawImage(int targetImage, int sourceImage, int x, int y)
{
    StoredImage* target = find(targetImage);
    const StoredImage* source = find(sourceImage);
    if (target && source) {
        drawRaster(target->raster, source->raster, x, y);
        markChanged(*target);
    }
}

// The block becomes `image` even when no image had that number yet, as a fresh image would.
bool grabBlock(int image, int sourceImage, int x, int y, int width, int height)
{
    const StoredImage* source = find(sourceImage);
    if (!source || width <= 0 || height <= 0)
        return false;
    return storeImage(image, [&] { return ::grabBlock(source->raster, x, y, width, height); });
}

}  // namespace platform
