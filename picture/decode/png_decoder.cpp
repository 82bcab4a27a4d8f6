// PNG through libpng: every colour type and depth expanded to 8-bit RGBA (16-bit scaled
// with rounding), rows streamed unless the file is interlaced, which needs all of it.
#include "picture/decode/picture_decoder.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string problem;
    std::vector<std::uint8_t> pixels;
    std::vector<Color24> palette;
    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    // No local with a destructor here: the jump leaves this frame.
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    read->problem = std::strcmp(message, "Read Error") == 0 ? "is truncated" : std::string("is a corrupt PNG (") + message + ")";
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// A palette with no transparent entry, for an indexed output to keep as it is.
std::vector<Color24> opaquePalette(png_structp png, png_infop info)
{
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_valid(png, info, PNG_INFO_tRNS) ||
        png_get_PLTE(png, info, &colours, &count) != PNG_INFO_PLTE)
        return {};
    std::vector<Color24> palette;
    for (int index = 0; index < count; ++index)
        palette.push_back(makeColor24(colours[index].red, colours[index].green, colours[index].blue));
    return palette;
}

void expandToRgba(png_structp png, png_infop info)
{
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

}  // namespace

// Everything that lives across the setjmp is in `read`, so the jump skips no destructor
// and leaves no local in doubt.
std::string decodePng(std::FILE* file, std::uint64_t maxPixels, RowSink& sink)
{
    const auto read = std::make_unique<PngRead>();
    read->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, read.get(), onPngError, ignorePngWarning);
    if (read->png == nullptr || (read->info = png_create_info_struct(read->png)) == nullptr)
        return "cannot be read: out of memory";
    if (setjmp(png_jmpbuf(read->png)))
        return read->problem;
    png_init_io(read->png, file);
    png_set_user_limits(read->png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);   // --max-pixels decides
    // Only IHDR, PLTE, tRNS, IDAT and IEND make the pixels; the others are skipped unread.
    // libpng would allocate a text chunk whole at the length it claims, up to 2 GiB.
    png_set_keep_unknown_chunks(read->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(read->png, read->info);
    const PictureShape shape{png_get_image_width(read->png, read->info), png_get_image_height(read->png, read->info)};
    read->palette = opaquePalette(read->png, read->info);
    expandToRgba(read->png, read->info);
    const int passes = png_set_interlace_handling(read->png);
    if (std::string problem = holdingProblem(shape, {passes == 1 ? 0u : 1u, 0}, maxPixels); !problem.empty())
        return problem;
    png_read_update_info(read->png, read->info);
    const std::size_t rowBytes = std::size_t{shape.width} * 4;
    if (png_get_rowbytes(read->png, read->info) != rowBytes)
        return "is a PNG of a kind this program cannot expand to RGBA";

    if (!read->palette.empty())
        sink.ownPalette(read->palette);
    sink.begin(shape);
    if (passes == 1) {
        read->pixels.resize(rowBytes);
        for (std::uint32_t y = 0; y < shape.height; ++y) {
            png_read_row(read->png, read->pixels.data(), nullptr);
            sink.row(read->pixels.data());
        }
    } else {
        read->pixels.resize(rowBytes * shape.height);
        for (int pass = 0; pass < passes; ++pass)
            for (std::uint32_t y = 0; y < shape.height; ++y)
                png_read_row(read->png, read->pixels.data() + rowBytes * y, nullptr);
        for (std::uint32_t y = 0; y < shape.height; ++y)
            sink.row(read->pixels.data() + rowBytes * y);
    }
    png_read_end(read->png, nullptr);
    sink.end();
    return "";
}
