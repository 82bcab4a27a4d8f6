/*
 * Runs the font tool and C or C++ reader programs as child processes for the tests, and builds the
 * small BDF text whose pixels the tests know exactly.
 */
#include "font_run.h"

#include <gtest/gtest.h>

CommandOutcome font(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), QUORVEL_FONT_BINARY);
    return run(arguments);
}

// Each call overwrites the same "reader" binary, so calls sharing a scratch folder must run one
// after another.
std::string compileAndRun(const ScratchFolder& scratch, const std::string& compiler, const std::string& source,
                          const std::string& program, const std::vector<std::string>& flags)
{
    writeFile(scratch.path(source), program);
    std::vector<std::string> argv = {compiler, "-Wall", "-Wextra", "-Werror", "-pedantic", "-I", scratch.root(), "-o",
                                     scratch.path("reader"), scratch.path(source)};
    argv.insert(argv.end(), flags.begin(), flags.end());
    const CommandOutcome compiled = run(argv);
    // EXPECT rather than ASSERT, since ASSERT's bare return does not compile in a function
    // returning a string; the compiler's errors are shown with the failure.
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    return run({scratch.path("reader")}).out;
}

std::string handMadeBdf(const std::string& extra, int extraCount)
{
    // `extraCount` must equal the glyphs in `extra`, as CHARS declares the total. Bitmap rows are
    // hex, leftmost pixel in the high bit: T's F8 is 11111000, five set pixels.
    return "STARTFONT 2.1\n"
           "FONT -quorvel-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
           "SIZE 8 75 75\n"
           "FONTBOUNDINGBOX 8 8 0 -1\n"
           "STARTPROPERTIES 4\n"
           "FONT_ASCENT 7\n"
           "FONT_DESCENT 1\n"
           "CHARSET_REGISTRY \"ISO10646\"\n"
           "CHARSET_ENCODING \"1\"\n"
           "ENDPROPERTIES\n"
           "CHARS " + std::to_string(3 + extraCount) + "\n"
           "STARTCHAR period\nENCODING 46\nSWIDTH 500 0\nDWIDTH 4 0\nBBX 2 2 1 0\nBITMAP\nC0\nC0\nENDCHAR\n"
           "STARTCHAR A\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 -1\nBITMAP\n18\n24\n42\n7E\n42\n42\n42\n00\nENDCHAR\n"
           "STARTCHAR T\nENCODING 84\nSWIDTH 750 0\nDWIDTH 6 0\nBBX 5 7 0 0\nBITMAP\nF8\n20\n20\n20\n20\n20\n20\nENDCHAR\n" +
           extra + "ENDFONT\n";
}
