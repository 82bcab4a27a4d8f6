/*
 * Runs quorvel-image and independent readers as child processes, and builds the values their
 * output can be compared with. Every command goes through run(). On the expected side,
 * testPixels() gives RGBA bytes, wordsOf() packs them into RGB565, and hexLines() or widened()
 * turns the words into text or rgb24 bytes. The helpers that start a reader record a nonzero exit
 * as a test failure but still return its output, while run() and image() leave the status to the
 * caller.
 */
#include "picture_run.h"

#include "test_pictures.h"

#include <gtest/gtest.h>

// After gtest: the X headers it brings define None and Bool.
#include "x_session.h"

#include <cstdio>
#include <sys/stat.h>

CommandOutcome run(std::vector<std::string> argv, const std::string& input)
{
    return runCommand(argv, input, environmentWith({}), std::chrono::seconds(60));
}

CommandOutcome image(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), QUORVEL_IMAGE_BINARY);
    return run(arguments);
}

std::string compileAndRun(const ScratchFolder& scratch, const std::string& compiler, const std::string& program,
                          const std::vector<std::string>& flags)
{
    // Only the exact name "g++" gets a .cpp source; any other compiler is handed a .c file.
    const bool cxx = compiler == "g++";
    const std::string source = scratch.path(cxx ? "reader.cpp" : "reader.c");
    writeFile(source, program);
    std::vector<std::string> argv = {compiler, "-Wall", "-Wextra", "-Werror", "-pedantic", "-I", scratch.root(), "-o",
                                     scratch.path("reader"), source};
    // The flags follow the source so that a library such as -lm comes after the code that needs
    // it, as linkers may require.
    argv.insert(argv.end(), flags.begin(), flags.end());
    const CommandOutcome compiled = run(argv);
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    return run({scratch.path("reader")}).out;
}

std::vector<std::uint8_t> testPixels()
{
    std::vector<std::uint8_t> rgba;
    // Red and green stay within a byte: x = 6 gives 245 and y = 4 gives 243. Blue wraps: at that
    // corner 222 + 364 = 586 becomes 74.
    for (std::uint32_t y = 0; y < Height; ++y)
        for (std::uint32_t x = 0; x < Width; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 40 + 5), static_cast<std::uint8_t>(y * 60 + 3),
                                     static_cast<std::uint8_t>((x * 37 + y * 91) % 256), 255});
    return rgba;
}

std::vector<std::uint16_t> wordsOf(const std::vector<std::uint8_t>& rgba, WordRounding rounding)
{
    std::vector<std::uint16_t> words;
    // Alpha is skipped. The length must be a multiple of four, as the reads within a pixel are
    // unchecked.
    for (std::size_t at = 0; at < rgba.size(); at += 4)
        words.push_back(static_cast<std::uint16_t>(rgb565Word(makeColor24(rgba[at], rgba[at + 1], rgba[at + 2]), rounding)));
    return words;
}

std::uint16_t swapped(std::uint16_t word)
{
    // The shift is done in int and the cast drops the excess: 0x1234 becomes 0x123412, then
    // 0x3412.
    return static_cast<std::uint16_t>(word << 8 | word >> 8);
}

std::string hexLines(const std::vector<std::uint16_t>& words, int digits)
{
    std::string text;
    char line[16];
    for (std::uint16_t word : words) {
        // The buffer holds at most 14 digits with the newline and terminator; a larger width would
        // lose the newline.
        std::snprintf(line, sizeof line, "%0*x\n", digits, word);
        text += line;
    }
    return text;
}

// The raw words' widened colours as ffmpeg reads them, in rgb24.
std::string ffmpegReading(const std::string& raw, const char* pixelFormat, std::uint32_t width, std::uint32_t height)
{
    // Raw data has no header, so format and size must precede -i to describe the input; the
    // options after it describe the output.
    const CommandOutcome read = run({"ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", pixelFormat, "-s",
                                     std::to_string(width) + "x" + std::to_string(height), "-i", raw, "-f", "rawvideo",
                                     "-pix_fmt", "rgb24", "-"});
    EXPECT_EQ(read.status, 0) << read.err;
    return read.out;
}

std::string widened(const std::vector<std::uint16_t>& words)
{
    std::string rgb;
    for (std::uint16_t word : words) {
        const Color24 colour = widenRgb565(word);
        rgb += {static_cast<char>(redOf(colour)), static_cast<char>(greenOf(colour)), static_cast<char>(blueOf(colour))};
    }
    return rgb;
}


std::string runWithModule(const std::string& path, const std::string& statements, const std::vector<std::string>& arguments)
{
    // With -c, sys.argv[0] is "-c" itself, which puts the path at sys.argv[1].
    std::vector<std::string> argv = {"/usr/bin/python3", "-c",
                                     "import importlib.util, struct, sys\n"
                                     "module_spec = importlib.util.spec_from_file_location('m', sys.argv[1])\n"
                                     "m = importlib.util.module_from_spec(module_spec); module_spec.loader.exec_module(m)\n" +
                                         statements,
                                     path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const CommandOutcome read = run(argv);
    EXPECT_EQ(read.status, 0) << read.err;
    return read.out;
}

bool microPythonInstalled()
{
    struct stat status {};
    return stat(QUORVEL_MICROPYTHON, &status) == 0;
}

std::string runInMicroPython(const std::string& path, const std::string& statements)
{
    const CommandOutcome read = run({"node", QUORVEL_MICROPYTHON_RUNNER, QUORVEL_MICROPYTHON, path}, statements);
    EXPECT_EQ(read.status, 0) << read.err;
    return read.out;
}
