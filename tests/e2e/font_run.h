// quorvel-font and the readers of its outputs run as processes of the test: the command
// itself, and a reader program built beside the output by a compiler and run.
#pragma once

#include "picture_run.h"
#include "test_pictures.h"

#include <string>
#include <vector>

CommandOutcome font(std::vector<std::string> arguments);   // quorvel-font with these arguments

// An 8-pixel BDF font: '.', 'A' (a full 8x8 cell, its last row below the baseline) and 'T'
// (5 wide, so its rows run across byte boundaries), with `extra` glyphs appended.
std::string handMadeBdf(const std::string& extra = "", int extraCount = 0);

// Writes `program` as `source` in the scratch folder, builds it with `compiler` (warnings as
// errors, the folder on the include path, `flags` after) and runs it: its standard output.
std::string compileAndRun(const ScratchFolder& scratch, const std::string& compiler, const std::string& source,
                          const std::string& program, const std::vector<std::string>& flags = {});
