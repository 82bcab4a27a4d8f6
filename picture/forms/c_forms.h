// The C headers: `c` (uint16_t words) and `bytes` (uint8_t, two per word), each with the
// macros a drawing call needs (size, byte order, key), PROGMEM where the board has it, and a
// NAME_alpha array with alpha. The arrays are static, so several files may include one header.
#pragma once

#include "picture/forms/form_writer.h"

#include <string_view>

std::unique_ptr<FormWriter> makeWordsHeaderWriter(const OutputDescription& description);
std::unique_ptr<FormWriter> makeBytesHeaderWriter(const OutputDescription& description);

// The table after several pictures in one header: a quorvel_image (c) or quorvel_image_bytes
// (bytes) for each, by name, and TABLE_find(name) to look one up.
std::string wordsHeaderTable(const std::string& tableName, const std::vector<std::string>& names);
std::string bytesHeaderTable(const std::string& tableName, const std::vector<std::string>& names);

// AVR keeps constants in flash only with PROGMEM; ESP boards define it as well, elsewhere
// it means nothing and is defined empty.
inline constexpr std::string_view ProgmemLines =
    "#include <stdint.h>\n"
    "#if defined(__AVR__)\n"
    "#include <avr/pgmspace.h>\n"
    "#elif defined(ARDUINO) && (defined(ESP8266) || defined(ESP32))\n"
    "#include <pgmspace.h>\n"
    "#endif\n"
    "#ifndef PROGMEM\n"
    "#define PROGMEM\n"
    "#endif\n";

// The comment line, include guard and PROGMEM lines every C header of ours starts with.
std::string cHeaderOpening(const OutputDescription& description, std::string_view what);
