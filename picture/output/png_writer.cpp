#include "picture/output/png_writer.h"

#include "colour/rgb565.h"

#include <png.h>

struct PngRowWriter::State {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::function<void(std::string_view)> output;
    std::string problem;
    ~State() { png_destroy_write_struct(&png, &info); }
};

namespace {

[[noreturn]] void onWriteError(png_structp png, png_const_charp message)
{
    static_cast<std::string*>(png_get_error_ptr(png))->assign(message);
    png_longjmp(png, 1);
}

void writeBytes(png_structp png, png_bytep bytes, png_size_t count)
{
    auto* output = static_cast<std::function<void(std::string_view)>*>(png_get_io_ptr(png));
    (*output)(std::string_view(reinterpret_cast<const char*>(bytes), count));
}

void flushNothing(png_structp) {}

// A warning comes before the error it explains, and the error is what is reported.
void ignoreWriteWarning(png_structp, png_const_charp) {}

}  // namespace

// Each step that can fail sets its own jump point; the state lives on the heap, so no jump
// skips a destructor.
PngRowWriter::PngRowWriter(PictureShape shape, std::function<void(std::string_view)> output) : state(std::make_unique<State>())
{
    state->output = std::move(output);
    state->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state->problem, onWriteError, ignoreWriteWarning);
    if (state->png == nullptr || (state->info = png_create_info_struct(state->png)) == nullptr) {
        state->problem = "out of memory";
        return;
    }
    if (setjmp(png_jmpbuf(state->png)))
        return;
    png_set_write_fn(state->png, &state->output, writeBytes, flushNothing);
    // libpng's own limit is a million pixels a side; --max-pixels decides, up to what PNG holds.
    png_set_user_limits(state->png, PngMostPixelsASide, PngMostPixelsASide);
    png_set_IHDR(state->png, state->info, shape.width, shape.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(state->png, state->info);
}

PngRowWriter::~PngRowWriter() = default;

void PngRowWriter::row(const std::uint8_t* rgba)
{
    if (!state->problem.empty() || setjmp(png_jmpbuf(state->png)))
        return;
    png_write_row(state->png, rgba);
}

std::string PngRowWriter::finish()
{
    if (state->problem.empty() && !setjmp(png_jmpbuf(state->png)))
        png_write_end(state->png, nullptr);
    return state->problem;
}

void widenWord(std::uint16_t word, bool blueFirst, std::uint8_t alpha, std::uint8_t* pixel)
{
    const Color24 colour = widenRgb565(word);
    pixel[0] = static_cast<std::uint8_t>(blueFirst ? blueOf(colour) : redOf(colour));
    pixel[1] = static_cast<std::uint8_t>(greenOf(colour));
    pixel[2] = static_cast<std::uint8_t>(blueFirst ? redOf(colour) : blueOf(colour));
    pixel[3] = alpha;
}
