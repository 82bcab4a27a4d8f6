/*
 * Collects rows until they fill a stride, then has encodeRows pack them: the caller fills
 * nextValues() and nextAlpha(), calls rowDone(), reads the result when it returns true, and calls
 * finish() at the end.
 */
#include "picture/pixels/stride_packer.h"

#include "picture/pixels/row_encoder.h"

StridePacker::StridePacker(const PixelFormat& format, std::uint32_t width, bool keepAlpha)
    : format(format), width(width), rowsPerStride(format.inPages() ? 8 : 1),
      values(std::size_t{width} * rowsPerStride), alphaRows(keepAlpha ? std::size_t{width} * rowsPerStride : 0)
{
}

std::uint32_t* StridePacker::nextValues()
{
    return values.data() + std::size_t{rowsIn} * width;
}

std::uint8_t* StridePacker::nextAlpha()
{
    return alphaRows.empty() ? nullptr : alphaRows.data() + std::size_t{rowsIn} * width;
}

bool StridePacker::rowDone()
{
    if (++rowsIn < rowsPerStride)
        return false;
    pack();
    return true;
}

bool StridePacker::finish()
{
    if (rowsIn == 0)
        return false;
    pack();
    return true;
}

// encodeRows pads a page of fewer than 8 rows itself.
void StridePacker::pack()
{
    bytes.clear();
    encodeRows(format, std::span(values).first(std::size_t{rowsIn} * width), width, bytes);
    // The alpha rows stay in place until the next row is written over them, so alpha() must be
    // read before then.
    alphaInStride = alphaRows.empty() ? 0 : std::size_t{rowsIn} * width;
    rowsIn = 0;
}
