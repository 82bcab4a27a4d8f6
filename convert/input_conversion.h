// Colours given as arguments, or as lines of standard input read as a palette file, converted
// in order; each may carry a name for the template's [NAME] and [C-NAME]. A refused one, or
// one whose name gives no C identifier where [C-NAME] needs one, is reported on standard
// error, naming the argument or line, and the others still go through. Empty and blank
// lines, comment lines and a palette file's other lines without a colour are skipped.
#pragma once

#include "colour/colour_input.h"
#include "convert/colour_output.h"
#include "convert/line_input.h"

#include <string>
#include <vector>

// True when every input was accepted.
bool convertArguments(const std::vector<std::string>& inputs, ColourWriter& writer, OutputStream& out);
// True when every line was accepted and the input could be read to its end.
bool convertLines(int descriptor, ColourWriter& writer, OutputStream& out);

// Why an input was refused, with a hint where it nearly is a colour: "a hex RGB565 word
// needs 0x: 0xFC00", "read \"0xF800\" as a colour, but \",\" was left over".
std::string refusalReason(const LineInput& input);

// quorvel-convert: line 3: "#12345": '#' takes three or six hex digits; colours are ...
// with its newline.
// `where` names the input ("argument 2", "line 3"); control characters in `text` are escaped
// and a long text is shortened.
std::string refusalMessage(std::string_view where, std::string_view text, std::string_view reason, bool cut = false);
