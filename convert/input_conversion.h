// Colours given as arguments, or as lines of standard input, converted in order. A refused
// one is reported on standard error, naming the argument or line and the accepted forms,
// and the others still go through. Empty and blank lines are no input and are skipped.
#pragma once

#include "colour/colour_input.h"
#include "convert/colour_output.h"

#include <string>
#include <vector>

// True when every input was accepted.
bool convertArguments(const std::vector<std::string>& inputs, ColourWriter& writer, OutputStream& out);
// True when every line was accepted and the input could be read to its end.
bool convertLines(int descriptor, ColourWriter& writer, OutputStream& out);

// quorvel-convert: line 3: "#12345": '#' takes six hex digits; colours are #RRGGBB, ...
// with its newline.
// `where` names the input ("argument 2", "line 3"); control characters in `text` are escaped
// and a long text is shortened.
std::string refusalMessage(std::string_view where, std::string_view text, InputProblem problem, bool cut = false);
