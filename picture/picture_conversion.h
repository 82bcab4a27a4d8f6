// One picture file through the whole road: decoded row by row, each row turned into words
// and written in the chosen form, the form's text handed out in large pieces as it grows.
#pragma once

#include "picture/forms/form_writer.h"
#include "picture/decode/picture_budget.h"
#include "picture/pixel_choices.h"
#include "picture/pixels/pixel_words.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ConversionChoices {
    ColourChoices colour;
    OutputForm form = OutputForm::C;
    bool swapBytes = false;   // the other byte order than the form's own (--swap)
    std::uint64_t maxPixels = DefaultMaxPixels;
    bool allFrames = false;   // every frame of an animation, one after another
    PixelChoices pixels;
};

struct ConversionResult {
    std::string problem;                 // "" when the picture went through
    std::uint64_t keyCollisions = 0;     // opaque pixels that came out with the key's word
    std::vector<std::string> warnings;   // what the form says of its output
    std::vector<std::uint32_t> frameTimes;   // with all frames: how long each is shown, in ms
};

using ByteOutput = std::function<void(std::string_view)>;

// `name` and `origin` go into the output as OutputDescription says. With a `preview`, a PNG
// of what the panel shows goes there too: each word widened back; the alpha kept with
// --alpha, pixels with the key's word clear with --key, all others opaque.
ConversionResult convertPicture(std::FILE* picture, const ConversionChoices& choices, const std::string& name,
                                const std::string& origin, const ByteOutput& output, const ByteOutput* preview = nullptr);
