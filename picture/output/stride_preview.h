// The preview PNG drawn from the strides a form is handed, read back through the format's
// description, so that it shows what the output holds and nothing the output lost.
#pragma once

#include "picture/output/png_writer.h"
#include "picture/pixels/row_decoder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct PreviewChoices {
    PanelColours colours;
    std::optional<std::uint32_t> keyValue;   // pixels of this value shown clear (--key)
};

class StridePreview {
public:
    StridePreview(const PixelFormat& format, PictureShape shape, const PreviewChoices& choices,
                  std::function<void(std::string_view)> output);

    // One stride as the form gets it, and the alpha bytes of its rows when the output keeps
    // them beside the colours (empty otherwise).
    void stride(std::string_view packed, std::span<const std::uint8_t> alpha);
    std::string finish();   // "" or what libpng refused

private:
    PixelFormat format;
    PictureShape shape;
    PreviewChoices choices;
    PngRowWriter png;
    std::uint32_t rowsDone = 0;
    std::vector<std::uint32_t> values;
    std::vector<std::uint8_t> rgba;
};
