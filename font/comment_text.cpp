#include "font/comment_text.h"

#include "picture/forms/form_text.h"

std::string commentText(std::string_view text)
{
    std::string safe;
    for (const char c : commentSafe(text)) {
        if (c == '?' && !safe.empty() && safe.back() == '?')
            safe += ' ';   // "??/" would be a backslash
        safe += c == '\\' ? '/' : c;
    }
    return safe;
}
