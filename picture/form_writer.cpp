/*
 * Maps an output form to what depends on it: its writer, whether it holds frames, the largest
 * picture it takes and its file extension. It also turns a picture's path into a name that C code
 * can use for the array. No function keeps state that a later call could change. A new form needs
 * a case in both switches and a decision in holdsFrames and formProblem, which name their forms by
 * hand.
 */
#include "picture/form_writer.h"

#include "picture/c_forms.h"
#include "picture/lvgl_forms.h"
#include "picture/plain_forms.h"

#include <cctype>
#include <set>

std::unique_ptr<FormWriter> makeFormWriter(OutputForm form, const OutputDescription& description)
{
    // There is no default, so a compiler that checks switches over enums can point out a form
    // without a case.
    switch (form) {
    case OutputForm::C: return makeWordsHeaderWriter(description);
    case OutputForm::Bytes: return makeBytesHeaderWriter(description);
    case OutputForm::Raw: return makeRawWriter(description);
    case OutputForm::MicroPython: return makeMicroPythonWriter(description);
    case OutputForm::Lvgl9: return makeLvgl9Writer(description);
    case OutputForm::Lvgl9Bin: return makeLvgl9BinaryWriter(description);
    case OutputForm::Lvgl8: return makeLvgl8Writer(description);
    }
    return nullptr;
}

// A form not named here answers false, as the LVGL ones do.
bool holdsFrames(OutputForm form)
{
    return form == OutputForm::C || form == OutputForm::Bytes || form == OutputForm::Raw || form == OutputForm::MicroPython;
}

// Width and height are checked one by one, not their product; forms other than LVGL's pass at any
// size.
std::string formProblem(OutputForm form, PictureShape shape)
{
    const auto tooLarge = [&](std::uint32_t side, std::string_view version) {
        return "is " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + ", larger than " + std::string(version) +
               "'s images allow (" + std::to_string(side) + " a side)";
    };
    if (form == OutputForm::Lvgl8 && (shape.width > Lvgl8MaxSide || shape.height > Lvgl8MaxSide))
        return tooLarge(Lvgl8MaxSide, "LVGL 8");
    // The stride field holds two bytes a pixel.
    if ((form == OutputForm::Lvgl9 || form == OutputForm::Lvgl9Bin) &&
        (shape.width > Lvgl9MaxSide / 2 || shape.height > Lvgl9MaxSide))
        return tooLarge(Lvgl9MaxSide / 2, "LVGL 9");
    return "";
}

std::string_view fileExtension(OutputForm form)
{
    switch (form) {
    case OutputForm::Raw: return ".raw";
    case OutputForm::MicroPython: return ".py";
    case OutputForm::Lvgl9Bin: return ".bin";
    case OutputForm::Lvgl9:
    case OutputForm::Lvgl8: return ".c";
    case OutputForm::C:
    case OutputForm::Bytes: return ".h";
    }
    return "";
}

std::string_view fileStem(std::string_view path)
{
    // The directories go first, so a dot in one is not taken for the extension: "a.b/pic" gives
    // "pic". The result is a view into the caller's characters and lives no longer than they do.
    if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // Only the last extension goes ("a.tar.gz" gives "a.tar"), and a name that merely starts with
    // a dot stays whole.
    if (const std::size_t dot = path.rfind('.'); dot != std::string_view::npos && dot > 0)
        path = path.substr(0, dot);
    return path;
}

// "img/2 cats!.png" becomes "2_cats_", then "2_cats", then "image_2_cats". Different files can end
// up with one name: "a-b.png" and "a_b.png" both give "a_b".
std::string identifierFromFileName(std::string_view path)
{
    std::string name;
    for (char c : fileStem(path)) {
        // isalnum() needs a non-negative value, hence the cast; the 0x80 bound keeps out letters
        // that a locale may add.
        const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80;
        if (kept)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';   // a run of other characters is one underscore
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    if (name.empty())
        return "image";
    if (std::isdigit(static_cast<unsigned char>(name.front())) != 0)
        name.insert(0, "image_");
    // A keyword of C or C++ would not compile as the array's name.
    static const std::set<std::string_view> Keywords = {
        "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
        "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern",
        "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
        "not", "operator", "or", "private", "protected", "public", "register", "restrict", "return", "short",
        "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef",
        "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor"};
    // The match is exact, case included: "class" becomes "class_image", while "Class" stays.
    if (Keywords.contains(name))
        name += "_image";
    return name;
}
