// A JPEG's EXIF orientation: read from its APP1 segment, and applied as viewers apply it by
// a sink that keeps the picture and hands it on turned or mirrored. Pure.
#pragma once

#include "picture/decode/picture_rows.h"

#include <cstddef>
#include <vector>

// The orientation tag (1-8) of an APP1 segment's contents ("Exif\0\0" then TIFF), or 1
// when there is none or it cannot be read: the picture is then shown as stored.
int exifOrientation(const std::uint8_t* segment, std::size_t size);

class OrientingSink : public RowSink {
public:
    OrientingSink(int orientation, RowSink& next) : orientation(orientation), next(next) {}
    void begin(PictureShape shape) override;
    void row(const std::uint8_t* rgba) override;
    void end() override;

private:
    int orientation;
    RowSink& next;
    PictureShape stored;
    std::vector<std::uint8_t> pixels;
};
