#include "font_run.h"

#include <gtest/gtest.h>

CommandOutcome font(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), QUORVEL_FONT_BINARY);
    return run(arguments);
}

std::string compileAndRun(const ScratchFolder& scratch, const std::string& compiler, const std::string& source,
                          const std::string& program, const std::vector<std::string>& flags)
{
    writeFile(scratch.path(source), program);
    std::vector<std::string> argv = {compiler, "-Wall", "-Wextra", "-Werror", "-pedantic", "-I", scratch.root(), "-o",
                                     scratch.path("reader"), scratch.path(source)};
    argv.insert(argv.end(), flags.begin(), flags.end());
    const CommandOutcome compiled = run(argv);
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    return run({scratch.path("reader")}).out;
}
