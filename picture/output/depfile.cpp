#include "picture/output/depfile.h"

namespace {

// GCC's rules: a space, tab or '#' gets a backslash, and the backslashes just before it are
// doubled, else Make would read them as escaping it ("a\ b" -> "a\\\ b"); '$' is written
// "$$". GCC leaves ':' alone, but Make would take it for the end of the targets, so it is
// escaped as Make, Ninja and CMake all read it: "\:".
std::string escapedName(const std::string& name)
{
    std::string out;
    std::size_t backslashes = 0;
    for (char c : name) {
        if (c == ' ' || c == '\t' || c == '#' || c == ':') {
            out.append(backslashes, '\\');
            out += '\\';
        } else if (c == '$') {
            out += '$';
        }
        out += c;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return out;
}

}  // namespace

Depfile makeDepfile(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs)
{
    for (const std::vector<std::string>* names : {&outputs, &inputs})
        for (const std::string& name : *names)
            if (name.find_first_of("\n\r") != std::string::npos)
                return {"", "'" + name + "' has a line end in it, which a dependency file cannot hold"};
    std::string text;
    for (const std::string& output : outputs)
        text.append(text.empty() ? "" : " ").append(escapedName(output));
    text += ':';
    for (const std::string& input : inputs)
        text.append(" ").append(escapedName(input));
    return {text + '\n', ""};
}
