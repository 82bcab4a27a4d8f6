// LVGL's image forms: version 9's C descriptor (`lvgl9`) and binary file (`lvgl9-bin`, a
// 12-byte header then the rows), version 8's C descriptor (`lvgl8`, both byte orders of
// LV_COLOR_16_SWAP in one file). Words are stored little-endian, as LVGL reads them.
#pragma once

#include "picture/forms/form_writer.h"

std::unique_ptr<FormWriter> makeLvgl9Writer(const OutputDescription& description);
std::unique_ptr<FormWriter> makeLvgl9BinaryWriter(const OutputDescription& description);
std::unique_ptr<FormWriter> makeLvgl8Writer(const OutputDescription& description);

// The table after several pictures in one file, for code that declares it (LVGL's own types):
//   extern const lv_image_dsc_t * const TABLE[];   (lvgl8: lv_img_dsc_t)
//   extern const char * const TABLE_names[];
//   extern const uint32_t TABLE_count;
//   const lv_image_dsc_t *TABLE_find(const char *name);   (NULL for no such picture)
std::string lvgl9Table(const std::string& tableName, const std::vector<std::string>& names);
std::string lvgl8Table(const std::string& tableName, const std::vector<std::string>& names);

inline constexpr std::uint32_t Lvgl8MaxSide = 2047;     // its header's 11-bit width and height
inline constexpr std::uint32_t Lvgl9MaxSide = 65535;    // its header's 16-bit fields
