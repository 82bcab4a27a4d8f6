// The programs the benchmark runs side by side: QUORVEL, the pixmap floor, and the
// colour pickers from Debian a user would install instead.
#pragma once

#include <string>
#include <vector>

enum class ContenderKind {
    Quorvel,   // also timed to its painted grid and per motion event
    Floor,     // the least any program can spend per motion event
    QueryFloor,   // the floor plus the pointer query a picker makes per pass
    Peer,
};

struct Contender {
    std::string name;                // as the tables show it
    std::vector<std::string> argv;   // argv[0] is looked up on PATH
    ContenderKind kind = ContenderKind::Peer;
    std::string debianPackage;       // peers only
};

inline std::vector<Contender> allContenders()
{
    return {
        {"QUORVEL", {QUORVEL_BINARY}, ContenderKind::Quorvel, ""},
        {"pixmap floor", {PIXMAP_FLOOR_BINARY}, ContenderKind::Floor, ""},
        {"pixmap floor + pointer query", {PIXMAP_FLOOR_BINARY, "--query-pointer"}, ContenderKind::QueryFloor, ""},
        {"gpick", {"gpick"}, ContenderKind::Peer, "gpick"},
        {"gcolor3", {"gcolor3"}, ContenderKind::Peer, "gcolor3"},
        {"kcolorchooser", {"kcolorchooser"}, ContenderKind::Peer, "kcolorchooser"},
    };
}
