// JPEG through libjpeg-turbo, straight to RGBA one scanline at a time (CMYK and YCCK through
// CMYK, turned into RGB here); corrupt data that the library would only warn about (and fill
// with grey) is refused. The EXIF orientation is applied by holding the picture only when it
// asks for a turn or a mirror.
#include "picture/decode/orientation.h"
#include "picture/decode/picture_decoder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct JpegRead {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    std::string problem;
    std::vector<std::uint8_t> row;
    std::unique_ptr<OrientingSink> oriented;
    bool created = false;
    ~JpegRead()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

[[noreturn]] void failJpeg(j_common_ptr common)
{
    auto* read = reinterpret_cast<JpegRead*>(common->client_data);
    char message[JMSG_LENGTH_MAX] = {};
    common->err->format_message(common, message);
    // No local with a destructor here: the jump leaves this frame.
    read->problem = std::strstr(message, "Premature end") != nullptr ? "is truncated"
                                                                     : std::string("is a corrupt JPEG (") + message + ")";
    std::longjmp(read->jump, 1);
}

// Level -1 is a warning about the data (bad Huffman code, premature end): the picture would
// come out partly grey, so it counts as an error. Trace messages are dropped.
void onJpegMessage(j_common_ptr common, int level)
{
    if (level < 0)
        failJpeg(common);
}

// a * b / 255 rounded, exact for 0-255.
int timesOver255(int a, int b)
{
    const int product = a * b + 128;
    return (product + (product >> 8)) >> 8;
}

// CMYK pixels into RGBA in place, by the plain formula Pillow and ImageMagick use (no ink
// profile): each channel is what the black leaves, less its ink's share of that. Adobe's
// files (an APP14 marker, as Photoshop and libjpeg write) store every ink inverted.
void inksToRgba(std::uint8_t* row, std::uint32_t width, bool inverted)
{
    for (std::uint8_t* pixel = row; pixel != row + std::size_t{width} * 4; pixel += 4) {
        const auto ink = [&](int channel) { return inverted ? 255 - pixel[channel] : pixel[channel]; };
        const int unblack = 255 - ink(3);
        const int cyan = ink(0), magenta = ink(1), yellow = ink(2);
        pixel[0] = static_cast<std::uint8_t>(unblack - timesOver255(cyan, unblack));
        pixel[1] = static_cast<std::uint8_t>(unblack - timesOver255(magenta, unblack));
        pixel[2] = static_cast<std::uint8_t>(unblack - timesOver255(yellow, unblack));
        pixel[3] = 255;
    }
}

// A JPEG of several scans (progressive, or its colours one scan each) is held whole as DCT
// coefficients, two bytes each, 64 to a block, until its last scan has come.
std::uint64_t coefficientBytes(jpeg_decompress_struct& info)
{
    if (!jpeg_has_multiple_scans(&info))
        return 0;
    std::uint64_t bytes = 0;
    for (int component = 0; component < info.num_components; ++component)
        bytes += std::uint64_t{info.comp_info[component].width_in_blocks} * info.comp_info[component].height_in_blocks *
                 DCTSIZE2 * sizeof(JCOEF);
    return bytes;
}

int orientationOf(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1)
            if (const int orientation = exifOrientation(marker->data, marker->data_length); orientation != 1)
                return orientation;
    return 1;
}

}  // namespace

std::string decodeJpeg(std::FILE* file, std::uint64_t maxPixels, RowSink& sink)
{
    const auto read = std::make_unique<JpegRead>();
    read->info.err = jpeg_std_error(&read->errors);
    read->errors.error_exit = failJpeg;
    read->errors.emit_message = onJpegMessage;
    read->info.client_data = read.get();
    if (setjmp(read->jump))
        return read->problem;
    jpeg_create_decompress(&read->info);
    read->created = true;
    jpeg_stdio_src(&read->info, file);
    jpeg_save_markers(&read->info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&read->info, TRUE);
    const PictureShape shape{read->info.image_width, read->info.image_height};
    // A turn or a mirror holds the whole picture to hand it on.
    const Holding holding{orientationOf(read->info) != 1 ? 1u : 0u, coefficientBytes(read->info)};
    if (std::string problem = holdingProblem(shape, holding, maxPixels); !problem.empty())
        return problem;

    // libjpeg-turbo turns YCCK into CMYK, but neither into RGB.
    const bool inks = read->info.jpeg_color_space == JCS_CMYK || read->info.jpeg_color_space == JCS_YCCK;
    read->info.out_color_space = inks ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&read->info);
    read->oriented = std::make_unique<OrientingSink>(orientationOf(read->info), sink);
    read->row.resize(std::size_t{shape.width} * 4);
    read->oriented->begin(shape);
    while (read->info.output_scanline < read->info.output_height) {
        JSAMPROW rows[] = {read->row.data()};
        jpeg_read_scanlines(&read->info, rows, 1);
        if (inks)
            inksToRgba(read->row.data(), shape.width, read->info.saw_Adobe_marker != 0);
        read->oriented->row(read->row.data());
    }
    jpeg_finish_decompress(&read->info);
    read->oriented->end();
    return "";
}
