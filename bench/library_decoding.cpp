/*
 * Tells a PNG from a JPEG by its signature, rewinds, and lets the matching library decode the file
 * from its start. Both paths keep a single row in memory and pass a view of it to the visitor,
 * which must copy whatever it needs after it returns. Errors reported by either library end in
 * failDecoding, which exits the process, so the decoders have no cleanup path for failures.
 */
#include "library_decoding.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void failDecoding(const char* library, const char* message)
{
    std::fprintf(stderr, "quorvel_picture_limit: %s: %s\n", library, message);
    std::exit(1);
}

// libpng requires an error handler that does not return; exiting here spares the decoder a setjmp.
[[noreturn]] void onPngError(png_structp, png_const_charp message) { failDecoding("libpng", message); }

// The transforms quorvel-image asks libpng for: any colour type and depth to 8-bit RGBA.
void askForRgba(png_structp png, png_infop info)
{
    const int type = png_get_color_type(png, info);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette entries become RGB, grey below 8 bits becomes 8 bits, and a tRNS chunk becomes an
    // alpha channel.
    png_set_expand(png);
    png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // A picture with tRNS already gets its alpha from the expansion, so only the others are filled
    // with opaque 0xFF.
    if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !transparentColour)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

DecodedShape decodePngRows(std::FILE* file, const RowVisitor& onRow)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    const DecodedShape shape{png_get_image_width(png, info), png_get_image_height(png, info)};
    askForRgba(png, info);
    // The return value is the number of passes: 1 for a plain picture, 7 for an Adam7 one.
    if (png_set_interlace_handling(png) != 1)
        failDecoding("libpng", "interlaced: the rows cannot be read one by one into one buffer");
    // Must follow the transforms: only then does png_get_rowbytes give the converted size, 4 bytes
    // per pixel.
    png_read_update_info(png, info);
    std::vector<std::uint8_t> row(png_get_rowbytes(png, info));
    for (std::uint32_t y = 0; y < shape.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        onRow(row);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return shape;
}

[[noreturn]] void onJpegError(j_common_ptr common)
{
    char message[JMSG_LENGTH_MAX] = {};
    common->err->format_message(common, message);
    failDecoding("libjpeg", message);
}

// A warning about the data (level -1) means grey where the picture should be: a failure here.
void onJpegMessage(j_common_ptr common, int level)
{
    if (level < 0)
        onJpegError(common);
}

DecodedShape decodeJpegRows(std::FILE* file, const RowVisitor& onRow)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // Fills in the whole handler table, so the two replacements have to come after it.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = onJpegError;
    errors.emit_message = onJpegMessage;
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header sets a default output colour space, so the choice goes between it and
    // jpeg_start_decompress.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    std::vector<std::uint8_t> row(std::size_t{info.output_width} * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        onRow(row);
    }
    const DecodedShape shape{info.output_width, info.output_height};
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return shape;
}

}  // namespace

DecodedShape decodeWithLibrary(std::FILE* file, const RowVisitor& onRow)
{
    unsigned char signature[8] = {};
    const std::size_t got = std::fread(signature, 1, sizeof signature, file);
    // The libraries expect to read the signature themselves.
    std::rewind(file);
    if (got == sizeof signature && png_sig_cmp(signature, 0, sizeof signature) == 0)
        return decodePngRows(file, onRow);
    if (got >= 3 && signature[0] == 0xFF && signature[1] == 0xD8 && signature[2] == 0xFF)
        return decodeJpegRows(file, onRow);
    failDecoding("quorvel_picture_limit", "neither a PNG nor a JPEG");
}
