/*
 * Makes C names out of file names and checks names given by hand. identifierFromFileName() takes
 * the stem from fileStem() and repairs whatever a C name cannot have, while cNameProblem() changes
 * nothing and returns the reason for a refusal. Both use the same character and keyword tests, so
 * the two agree on what a name may be.
 */
#include "picture/forms/form_writer.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

bool isIdentifierCharacter(char c)
{
    // The cast comes first because isalnum() is undefined for negative values. The 0x80 bound
    // keeps out letters that a locale might add.
    return (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) || c == '_';
}

// The keywords of C23 and C++20 and C++'s alternative tokens: none compiles as an array's name.
bool isKeyword(std::string_view name)
{
    static const std::set<std::string_view> Keywords = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "co_await", "co_return", "co_yield", "compl", "concept",
        "const", "const_cast", "consteval", "constexpr", "constinit", "continue", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast",
        "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid",
        "typename", "typeof", "typeof_unqual", "union", "unsigned", "using", "virtual", "void", "volatile",
        "wchar_t", "while", "xor", "xor_eq"};
    return Keywords.contains(name);
}

// C and C++ keep names that start with two underscores, or one and a capital, for themselves.
bool isReservedName(std::string_view name)
{
    return name.starts_with("__") ||
           (name.size() > 1 && name[0] == '_' && std::isupper(static_cast<unsigned char>(name[1])) != 0);
}

}  // namespace

// The folder goes first, so a dot in its name cuts nothing: "v1.2/logo" gives "logo". Only the
// last extension is removed, and a leading dot is kept: "a.b.png" gives "a.b", ".png" stays whole.
// The result is a view into path and lives no longer than its text.
std::string_view fileStem(std::string_view path)
{
    if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const std::size_t dot = path.rfind('.'); dot != std::string_view::npos && dot > 0)
        path = path.substr(0, dot);
    return path;
}

// Different files can end up with one name: "a-b.png" and "a_b.png" both give a_b.
std::string identifierFromFileName(std::string_view path)
{
    std::string name;
    for (char c : fileStem(path)) {
        if (isIdentifierCharacter(c) && c != '_')
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';   // a run of other characters is one underscore
    }
    // Underscores are never put first or doubled above, so with the last one gone too the name
    // cannot be a reserved one.
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    if (name.empty())
        return "image";
    // A leading digit gets a prefix: "2x.png" gives image_2x.
    if (std::isdigit(static_cast<unsigned char>(name.front())) != 0)
        name.insert(0, "image_");
    if (isKeyword(name))
        name += "_image";
    return name;
}

std::string cNameProblem(std::string_view name)
{
    std::string quoted = "'";
    quoted.append(name).append("'");
    // The empty test must come first, since front() needs a character. Keywords are tested after
    // it and match by exact case, so "int" is refused and "Int" passes.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())) != 0 ||
        !std::all_of(name.begin(), name.end(), isIdentifierCharacter))
        return quoted + " is not a C name (letters, digits and _, not starting with a digit)";
    if (isKeyword(name))
        return quoted + " is a keyword of C or C++; try '" + std::string(name) + "_image'";
    if (isReservedName(name))
        return quoted + " is kept for the compiler (it starts with __ or _ and a capital)";
    return "";
}
