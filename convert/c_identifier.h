// The C identifier a name stands for, for a template's [C-NAME]: "brand-blue" -> "brand_blue",
// "Dark Grey" -> "Dark_Grey", "--primary", "$primary" and "@primary" -> "primary",
// "500" -> "c_500", "default" -> "default_" (a keyword of C or C++: headers are read by both).
// A name with any other character than letters, digits, '_', '-', '.' and blanks gives none.
#pragma once

#include <string>
#include <string_view>

struct CIdentifier {
    std::string text;              // empty when the name gives none
    std::string_view refusedPart;  // then the first character that cannot stand in one, if any
};

CIdentifier cIdentifierOf(std::string_view name);
