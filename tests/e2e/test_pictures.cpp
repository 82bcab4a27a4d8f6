/*
 * Encodes caller-supplied pixels as PNG or JPEG files and supplies the file helpers around them.
 * For a PNG, layoutOf turns the kind into colour type, bit depth and channel count, packRow packs
 * each row to that layout while collecting palette colours, and writePng then hands header,
 * palette and rows to libpng. writeJpeg sets up libjpeg step by step, since later settings build
 * on earlier ones, and feeds it one row at a time. ScratchFolder owns a temporary directory from
 * construction to destruction.
 */
#include "test_pictures.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct PngLayout {
    int colourType;
    int depth;
    int channels;
};

// The interlaced kind shares the plain RGBA layout, because interlacing changes the order in which
// pixels are stored and not how a row is handed to libpng.
PngLayout layoutOf(PngKind kind)
{
    switch (kind) {
    case PngKind::Rgba8: case PngKind::InterlacedRgba8: return {PNG_COLOR_TYPE_RGBA, 8, 4};
    case PngKind::Rgb8: return {PNG_COLOR_TYPE_RGB, 8, 3};
    case PngKind::Grey8: return {PNG_COLOR_TYPE_GRAY, 8, 1};
    case PngKind::Grey2: return {PNG_COLOR_TYPE_GRAY, 2, 1};
    case PngKind::PaletteWithTransparency: return {PNG_COLOR_TYPE_PALETTE, 8, 1};
    case PngKind::Rgb16: return {PNG_COLOR_TYPE_RGB, 16, 3};
    case PngKind::GreyAlpha16: return {PNG_COLOR_TYPE_GRAY_ALPHA, 16, 2};
    }
    return {};
}

// One row in the file's own layout, packed to its bit depth.
std::vector<std::uint8_t> packRow(const std::uint8_t* rgba, std::uint32_t width, PngLayout layout,
                                  std::map<std::uint32_t, int>& paletteIndex)
{
    std::vector<std::uint8_t> row;
    // Counts from zero in each call, so every row starts on a byte boundary, as PNG requires.
    int bitsUsed = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint8_t* pixel = rgba + x * 4;
        std::vector<int> samples;
        if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
            // Red ends up in the lowest byte and alpha in the highest. Alpha is cast first because
            // shifting a promoted int of 128 or more by 24 would run into the sign bit.
            const std::uint32_t key = pixel[0] | pixel[1] << 8 | pixel[2] << 16 | static_cast<std::uint32_t>(pixel[3]) << 24;
            // A new colour gets the next free index, and a known one keeps its own, since emplace
            // leaves an existing entry alone. The index is stored as one byte, so a picture may
            // hold at most 256 distinct colours.
            samples.push_back(paletteIndex.emplace(key, static_cast<int>(paletteIndex.size())).first->second);
        } else if (layout.channels <= 2) {
            samples.push_back(pixel[0]);
            if (layout.channels == 2)
                samples.push_back(pixel[3]);
        } else {
            samples.assign(pixel, pixel + layout.channels);
        }
        for (int sample : samples) {
            if (layout.depth == 16) {
                row.push_back(static_cast<std::uint8_t>(sample));   // sample * 257: both bytes alike
                row.push_back(static_cast<std::uint8_t>(sample));
            } else if (layout.depth == 8) {
                row.push_back(static_cast<std::uint8_t>(sample));
            } else {
                if (bitsUsed % 8 == 0)
                    row.push_back(0);
                // Keeps the sample's top bits and fills the byte from its high end. At depth 2,
                // greys 255, 170, 85, 0 become 3, 2, 1, 0 and pack into 0xE4.
                row.back() |= static_cast<std::uint8_t>((sample >> (8 - layout.depth)) << (8 - layout.depth - bitsUsed % 8));
                bitsUsed += layout.depth;
            }
        }
    }
    return row;
}

}  // namespace

void writePng(const std::string& path, std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba,
              PngKind kind)
{
    const PngLayout layout = layoutOf(kind);
    std::map<std::uint32_t, int> paletteIndex;
    std::vector<std::vector<std::uint8_t>> rows;
    // All rows are packed before anything is written: the palette is complete only after the last
    // pixel, yet it precedes the image data in the file.
    for (std::uint32_t y = 0; y < height; ++y)
        rows.push_back(packRow(rgba.data() + std::size_t{y} * width * 4, width, layout, paletteIndex));

    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, layout.depth, layout.colourType,
                 kind == PngKind::InterlacedRgba8 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(paletteIndex.size());
        std::vector<png_byte> alpha(paletteIndex.size());
        // The map runs in key order, not index order, so each colour is placed by its stored
        // index.
        for (const auto& [key, index] : paletteIndex) {
            palette[index] = {static_cast<png_byte>(key), static_cast<png_byte>(key >> 8), static_cast<png_byte>(key >> 16)};
            alpha[index] = static_cast<png_byte>(key >> 24);
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // libpng makes the Adam7 passes itself here from full rows; the pointers refer into `rows`,
    // which must stay unchanged until then.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void writeJpeg(const std::string& path, std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& samples,
               const JpegChoices& choices)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    const bool inks = choices.inks != JpegInks::None;
    info.input_components = choices.grey ? 1 : inks ? 4 : 3;
    info.in_color_space = choices.grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_RGB;
    // Reads in_color_space and resets the other parameters, so colour space, quality and
    // progression are set after it.
    jpeg_set_defaults(&info);
    if (inks) {
        jpeg_set_colorspace(&info, choices.inks == JpegInks::Ycck ? JCS_YCCK : JCS_CMYK);
        // Must follow jpeg_set_colorspace, which turns the marker on for both CMYK and YCCK.
        info.write_Adobe_marker = choices.adobeMarker ? TRUE : FALSE;
    }
    jpeg_set_quality(&info, 95, TRUE);
    if (choices.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (choices.orientation >= 1 && choices.orientation <= 8) {
        // Exif, big-endian TIFF, one directory with one entry: orientation, SHORT, count 1.
        const std::uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                                     0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, static_cast<std::uint8_t>(choices.orientation), 0, 0,
                                     0, 0, 0, 0};
        // Extra markers are accepted only between jpeg_start_compress and the first scanline. The
        // SHORT value sits at the front of its four-byte field, so orientation 6 is stored as 0,
        // 6, 0, 0.
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif, sizeof exif);
    }
    const std::size_t pixelBytes = inks ? 4 : 3;
    std::vector<std::uint8_t> row(std::size_t{width} * pixelBytes);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the source
    // row.
    while (info.next_scanline < height) {
        const std::uint8_t* source = samples.data() + std::size_t{info.next_scanline} * width * pixelBytes;
        if (choices.grey)
            for (std::uint32_t x = 0; x < width; ++x)
                row[x] = source[x * 3];
        else
            row.assign(source, source + row.size());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // Replaces earlier contents; the temporary stream closes at the end of the statement, so the
    // bytes are flushed before returning.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool fileExists(const std::string& path)
{
    struct stat status {};
    // True for directories as well, and false for a symbolic link whose target is gone.
    return stat(path.c_str(), &status) == 0;
}

// Gives bare names without the folder, subfolders included, in whatever order readdir yields them.
// A folder that cannot be opened gives an empty list.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* directory = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(directory))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(directory);
    }
    return names;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = "/tmp/quorvel-image-test-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    folder = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // FTW_DEPTH visits contents before their directory, since remove fails on a directory that is
    // not empty. FTW_PHYS keeps the walk from following symbolic links out of the folder.
    nftw(
        folder.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}
