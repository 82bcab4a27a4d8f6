// A Make and Ninja dependency file, as GCC's -MD writes one: "OUTPUT...: INPUT..." on one
// line, each name escaped as both read it. Pure: the caller writes the text.
#pragma once

#include <string>
#include <vector>

struct Depfile {
    std::string text;      // "" when problem says why there is none
    std::string problem;
};

// "out.h: my\ pic.png" for {"out.h"} and {"my pic.png"}. A name with a line end in it has no
// spelling Make reads, and is refused.
Depfile makeDepfile(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);
