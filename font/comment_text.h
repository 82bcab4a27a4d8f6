// User text (file names, --chars) made safe for a one-line // comment in C: besides
// commentSafe()'s control characters, nothing that ends the line early in the compiler's
// eyes, neither a backslash nor the trigraph ??/ standing for one (C99 still reads trigraphs),
// which at the line's end would join the next line to the comment. Pure.
#pragma once

#include <string>
#include <string_view>

std::string commentText(std::string_view text);
