// A template token that is a wildcard but for its case or blanks ("[h-16bw]", "[ R ]") stays
// in the output as it is written; this finds the first such token, so that the command can
// warn once. It changes nothing in the template.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct NearMissWildcard {
    std::string written;    // "[h-16bw]"
    std::string_view meant; // "[H-16bW]"
};

// `paletteWildcards`: [ROW] and [COL] count as wildcards too.
std::optional<NearMissWildcard> findNearMissWildcard(std::string_view templateText, bool paletteWildcards);
