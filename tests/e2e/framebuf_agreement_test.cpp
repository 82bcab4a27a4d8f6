// The row encoder against MicroPython's own framebuf (its WebAssembly port under node): the
// pixels drawn with FrameBuffer.pixel in each framebuf format come out as the encoder's
// bytes, and pixel() over the encoder's bytes reads back the values drawn.
#include "picture/pixels/row_encoder.h"

#include "command_run.h"

#include <gtest/gtest.h>

// After gtest: the X headers it brings define None and Bool.
#include "x_session.h"

#include <filesystem>
#include <sstream>

namespace {

// Values of up to `bits` bits spread over the whole range, the same each run.
std::vector<std::uint32_t> pixelValues(std::size_t count, int bits)
{
    std::vector<std::uint32_t> values(count);
    std::uint32_t state = 12345;
    for (std::uint32_t& value : values) {
        state = state * 1103515245 + 12345;
        value = (state >> 8) & ((1u << bits) - 1);
    }
    return values;
}

template <typename T>
std::string pythonList(const T& items)
{
    std::ostringstream text;
    text << '[';
    for (auto item : items)
        text << static_cast<unsigned>(static_cast<std::make_unsigned_t<decltype(item)>>(item)) << ',';
    text << ']';
    return text.str();
}

// Python that draws `values` into a zeroed buffer and prints its bytes, then reads `ours`
// back pixel by pixel and prints the values.
std::string drawAndRead(const PixelFormat& format, std::uint32_t width, std::uint32_t height,
                        const std::vector<std::uint32_t>& values, const std::string& ours)
{
    const std::string mode = "framebuf." + std::string(format.framebufName);
    return "import framebuf\n"
           "W, H = " + std::to_string(width) + ", " + std::to_string(height) + "\n"
           "values = " + pythonList(values) + "\n"
           "drawn = bytearray(" + std::to_string(ours.size()) + ")\n"
           "fb = framebuf.FrameBuffer(drawn, W, H, " + mode + ")\n"
           "for y in range(H):\n"
           "    for x in range(W):\n"
           "        fb.pixel(x, y, values[y * W + x])\n"
           "print(' '.join('%d' % b for b in drawn))\n"
           "ours = bytearray(" + pythonList(ours) + ")\n"
           "fb = framebuf.FrameBuffer(ours, W, H, " + mode + ")\n"
           "print(' '.join('%d' % fb.pixel(x, y) for y in range(H) for x in range(W)))\n";
}

std::string spaced(const auto& items)
{
    std::string text;
    for (auto item : items) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(static_cast<std::make_unsigned_t<decltype(item)>>(item));
    }
    return text;
}

}  // namespace

TEST(FramebufAgreementTest, FramebufDrawsAndReadsTheEncodersBytes)
{
    if (!std::filesystem::exists(QUORVEL_MICROPYTHON))
        GTEST_SKIP() << "MicroPython is not installed: scripts/setup --tests puts it in .cache/micropython";
    // 11x10: rows that do not fill their last byte, pages that do not fill their last 8 rows.
    constexpr std::uint32_t Width = 11;
    constexpr std::uint32_t Height = 10;
    int formats = 0;
    for (const PixelFormat& format : pixelFormats()) {
        if (format.framebufName.empty())
            continue;
        ++formats;
        SCOPED_TRACE(format.framebufName);
        const std::vector<std::uint32_t> values = pixelValues(Width * Height, format.bitsPerPixel);
        std::string ours;
        encodeRows(format, values, Width, ours);
        const CommandOutcome outcome =
            runCommand({"/usr/bin/node", QUORVEL_MICROPYTHON_RUNNER, QUORVEL_MICROPYTHON}, drawAndRead(format, Width, Height, values, ours),
                       environmentWith({}), std::chrono::seconds(60));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        std::istringstream lines(outcome.out);
        std::string drawn;
        std::string readBack;
        std::getline(lines, drawn);
        std::getline(lines, readBack);
        EXPECT_EQ(drawn, spaced(ours));
        EXPECT_EQ(readBack, spaced(values));
    }
    // MONO_VLSB, MONO_HLSB, MONO_HMSB, GS2_HMSB, GS4_HMSB, GS8, RGB565: all of framebuf's.
    EXPECT_EQ(formats, 7);
}
