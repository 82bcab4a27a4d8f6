// quorvel-image and its readers (compilers, python3, ffmpeg) run as processes of the test,
// and the test picture with the words and colours its pixels must give.
#pragma once

#include "command_run.h"

#include "colour/rgb565.h"

#include <cstdint>
#include <string>
#include <vector>

CommandOutcome run(std::vector<std::string> argv, const std::string& input = "");
CommandOutcome image(std::vector<std::string> arguments);   // quorvel-image with these arguments

class ScratchFolder;
// Compiles `program` in the scratch folder, beside the headers written there, and runs it;
// its standard output.
std::string compileAndRun(const ScratchFolder& scratch, const std::string& compiler, const std::string& program,
                          const std::vector<std::string>& flags = {});

// A 7x5 picture of strong and in-between colours, every pixel opaque.
constexpr std::uint32_t Width = 7;
constexpr std::uint32_t Height = 5;
std::vector<std::uint8_t> testPixels();

std::vector<std::uint16_t> wordsOf(const std::vector<std::uint8_t>& rgba, WordRounding rounding = WordRounding::Nearest);
std::uint16_t swapped(std::uint16_t word);
std::string hexLines(const std::vector<std::uint16_t>& words, int digits = 4);   // one "%04x" a line
std::string widened(const std::vector<std::uint16_t>& words);                     // rgb24 bytes

// What python3 prints running `statements` with the module at `path` loaded as `m`, and
// `arguments` from sys.argv[2] on.
std::string runWithModule(const std::string& path, const std::string& statements, const std::vector<std::string>& arguments = {});

// What MicroPython (its WebAssembly port under node) prints running `statements` with the
// module at `path` imported as `m`; scripts/setup --tests installs it.
std::string runInMicroPython(const std::string& path, const std::string& statements);
bool microPythonInstalled();

// A raw file's words as ffmpeg reads them in `pixelFormat`, converted to rgb24.
std::string ffmpegReading(const std::string& raw, const char* pixelFormat, std::uint32_t width, std::uint32_t height);
