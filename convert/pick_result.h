// How a pick of a screen pixel ended, whichever way the colour was asked for.
#pragma once

#include "colour/color24.h"

#include <string>

struct PickResult {
    enum class Outcome { Picked, Cancelled, Failed, Interrupted };
    Outcome outcome = Outcome::Failed;
    Color24 colour = 0;      // for Picked
    std::string detail;      // Picked: where ("pixel 640,512"); Failed: why, as one sentence
};
