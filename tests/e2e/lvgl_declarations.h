// LVGL's image descriptors as its headers declare them, and a reader of their pixels, for
// the tests that compile quorvel-image's LVGL output without LVGL itself.
#pragma once

// The declarations LVGL's headers give these descriptors: LVGL 9's lv_image_header_t and
// lv_image_dsc_t (src/draw/lv_image_dsc.h) and lv_color_format_t (src/misc/lv_color.h: L8 0x06 to
// RGB565A8 0x14 in turn, RGB565_SWAPPED 0x1B), LVGL 8's lv_img_header_t, lv_img_dsc_t and its LV_IMG_CF_ values
// (src/draw/lv_img_buf.h: TRUE_COLOR 4, TRUE_COLOR_ALPHA 5, TRUE_COLOR_CHROMA_KEYED 6); each
// guarded as lvgl.h is, for a file of several images that includes it once for each.
inline constexpr const char* Lvgl9Header =
    "#ifndef LVGL_H\n#define LVGL_H\n"
    "#include <stddef.h>\n#include <stdint.h>\n"
    "#define LV_IMAGE_HEADER_MAGIC 0x19\n"
    "#define LV_COLOR_FORMAT_L8 0x06\n"
    "#define LV_COLOR_FORMAT_I1 0x07\n"
    "#define LV_COLOR_FORMAT_I2 0x08\n"
    "#define LV_COLOR_FORMAT_I4 0x09\n"
    "#define LV_COLOR_FORMAT_I8 0x0A\n"
    "#define LV_COLOR_FORMAT_A1 0x0B\n"
    "#define LV_COLOR_FORMAT_A2 0x0C\n"
    "#define LV_COLOR_FORMAT_A4 0x0D\n"
    "#define LV_COLOR_FORMAT_A8 0x0E\n"
    "#define LV_COLOR_FORMAT_RGB888 0x0F\n"
    "#define LV_COLOR_FORMAT_ARGB8888 0x10\n"
    "#define LV_COLOR_FORMAT_XRGB8888 0x11\n"
    "#define LV_COLOR_FORMAT_RGB565 0x12\n"
    "#define LV_COLOR_FORMAT_ARGB8565 0x13\n"
    "#define LV_COLOR_FORMAT_RGB565A8 0x14\n"
    "#define LV_COLOR_FORMAT_RGB565_SWAPPED 0x1B\n"
    "typedef struct { uint32_t magic : 8; uint32_t cf : 8; uint32_t flags : 16; uint32_t w : 16; uint32_t h : 16;\n"
    "                 uint32_t stride : 16; uint32_t reserved_2 : 16; } lv_image_header_t;\n"
    "typedef struct { lv_image_header_t header; uint32_t data_size; const uint8_t* data; const void* reserved; } lv_image_dsc_t;\n"
    "#endif\n";
inline constexpr const char* Lvgl8Header =
    "#ifndef LVGL_H\n#define LVGL_H\n"
    "#include <stdint.h>\n"
    "#define LV_COLOR_DEPTH 16\n"
    "#define LV_IMG_CF_TRUE_COLOR 4\n"
    "#define LV_IMG_CF_TRUE_COLOR_ALPHA 5\n"
    "#define LV_IMG_CF_TRUE_COLOR_CHROMA_KEYED 6\n"
    "#define LV_ATTRIBUTE_MEM_ALIGN\n"
    "typedef struct { uint32_t cf : 5; uint32_t always_zero : 3; uint32_t reserved : 2; uint32_t w : 11; uint32_t h : 11; } lv_img_header_t;\n"
    "typedef struct { lv_img_header_t header; uint32_t data_size; const uint8_t* data; } lv_img_dsc_t;\n"
    "#endif\n";

// Reads each pixel as LVGL does on a little-endian board: a uint16_t from memory (LVGL 8 with
// LV_COLOR_16_SWAP builds it from the swapped bytes; LVGL 9's RGB565_SWAPPED is high byte
// first, as LVGL's scripts/LVGLImage.py unpacks it), the alpha plane after the words in LVGL 9,
// the alpha byte after each word in LVGL 8.
inline constexpr const char* LvglReader =
    "#include \"lvgl/lvgl.h\"\n#include <stdio.h>\n#include <string.h>\n"
    "#ifdef LVGL8\n#define DSC lv_img_dsc_t\n#else\n#define DSC lv_image_dsc_t\n#endif\n"
    "extern const DSC logo;\n"
    "int main(void) {\n"
    "    unsigned w = logo.header.w, h = logo.header.h, n = w * h;\n"
    "#ifdef LVGL8\n"
    "    unsigned size = logo.header.cf == LV_IMG_CF_TRUE_COLOR_ALPHA ? 3 : 2;\n"
    "    printf(\"%u %u %u %u\\n\", (unsigned)logo.header.cf, w, h, (unsigned)logo.data_size);\n"
    "    for (unsigned i = 0; i < n; ++i) {\n"
    "        const uint8_t* p = logo.data + i * size;\n"
    "        unsigned word = LV_COLOR_16_SWAP ? p[0] << 8 | p[1] : p[1] << 8 | p[0];\n"
    "        printf(size == 3 ? \"%04x %02x\\n\" : \"%04x\\n\", word, size == 3 ? p[2] : 0);\n"
    "    }\n"
    "#else\n"
    "    printf(\"%x %x %u %u %u %u\\n\", (unsigned)logo.header.magic, (unsigned)logo.header.cf, w, h,\n"
    "           (unsigned)logo.header.stride, (unsigned)logo.data_size);\n"
    "    for (unsigned i = 0; i < n; ++i) {\n"
    "        const uint8_t* p = logo.data + 2 * i;\n"
    "        uint16_t word; memcpy(&word, p, 2);\n"
    "        if (logo.header.cf == LV_COLOR_FORMAT_RGB565_SWAPPED) word = (uint16_t)(p[0] << 8 | p[1]);\n"
    "        if (logo.header.cf == LV_COLOR_FORMAT_RGB565A8) printf(\"%04x %02x\\n\", word, logo.data[2 * n + i]);\n"
    "        else printf(\"%04x\\n\", word);\n"
    "    }\n"
    "#endif\n"
    "    return 0;\n}\n";
