/*
 * Turns a name into text that can stand as an identifier in a C or C++ header, or reports the
 * character that prevents it. At most one prefix is stripped, the rest is mapped byte by byte, and
 * the keyword list is consulted last, on the finished text.
 */
#include "convert/c_identifier.h"

#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace {

// C23's keywords and C++23's, in one list.
constexpr auto Keywords = std::to_array<std::string_view>({
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32", "_Decimal64",
    "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local", "alignas", "alignof", "and", "and_eq",
    "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t", "char8_t",
    "class", "co_await", "co_return", "co_yield", "compl", "concept", "const", "const_cast", "consteval",
    "constexpr", "constinit", "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else",
    "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private",
    "protected", "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed",
    "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
});

bool isIdentifierPart(char c)
{
    // Spelled-out ranges do not depend on the locale, and every byte of a multi-byte UTF-8
    // character falls outside them.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Each separator gives its own '_', with no merging: "a - b" becomes "a___b".
bool separatesWords(char c) { return c == '-' || c == '.' || c == ' ' || c == '\t'; }

// The whole UTF-8 character at the start of `text`, or its first byte when they form none.
std::string_view firstCharacter(std::string_view text)
{
    // At least one byte, so a refusal of non-empty text is never mistaken for an empty name.
    return text.substr(0, std::max<std::size_t>(firstUtf8Character(text).length, 1));
}

}  // namespace

// The refusedPart returned is a view into the characters of `name`, so it lasts only as long as
// they do.
CIdentifier cIdentifierOf(std::string_view name)
{
    // One prefix at most: a '$' left after "--" is refused below, and a single '-' stays to become
    // '_'.
    if (name.starts_with("--"))
        name.remove_prefix(2);
    else if (name.starts_with('$') || name.starts_with('@'))
        name.remove_prefix(1);
    // An empty name or a bare prefix leaves both fields empty, which tells it apart from a refused
    // character.
    if (name.empty())
        return {};
    std::string identifier;
    // "500" -> "c_500": a leading '_' would give a name C reserves at file scope.
    if (name.front() >= '0' && name.front() <= '9')
        identifier = "c_";
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (separatesWords(name[at]))
            identifier += '_';
        else if (isIdentifierPart(name[at]))
            identifier += name[at];
        else
            return {{}, firstCharacter(name.substr(at))};
    }
    // Checked after the separators are replaced, since that can make a keyword: "static-assert"
    // becomes "static_assert", then "static_assert_".
    if (std::ranges::find(Keywords, identifier) != Keywords.end())
        identifier += '_';
    return {identifier, {}};
}
