// What a picture may cost quorvel-image: files that claim more than they hold are refused
// before the memory or the output they would need is taken, with a message naming the size
// and --max-pixels; the peak of each run comes from the kernel's own accounting. A picture
// that runs out of memory is refused alone, and --raw-in is bounded in the same words.
#include "hostile_pictures.h"
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class PictureBudgetTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

constexpr long MiB = 1024;   // in the kilobytes ru_maxrss counts
#if defined(QUORVEL_SANITIZED_BUILD)
// AddressSanitizer's shadow memory and quarantine come on top of the program's own.
constexpr long RuntimeKilobytes = 160 * MiB;
#else
constexpr long RuntimeKilobytes = 0;
#endif

// What the default --max-pixels (2^26) allows: 512 MiB held at once.
const std::string Budget = "more than the 512 MiB --max-pixels 67108864 allows";
constexpr std::uint64_t ThreeGiB = std::uint64_t{3} << 30;

}  // namespace

TEST_F(PictureBudgetTest, FilesThatClaimMoreThanTheyHoldAreRefusedWithinTheirMemory)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> options;
        long peakKilobytes;
        std::string message;
        std::uint64_t sparseSize = 0;   // the file made this long with a hole after its bytes
    };
    const Case cases[] = {
        {"interlaced.png", pngClaiming(16384, 16384, true), {}, 32 * MiB, "claims 16384x16384 pixels, more than --max-pixels 67108864"},
        // Within the budget the picture is held whole (8192 * 8192 * 4 bytes), and no more.
        {"interlaced-8k.png", pngClaiming(8192, 8192, true), {}, 300 * MiB, "is truncated"},
        {"screen.gif", gifClaiming(16384, 16384, 1), {}, 32 * MiB, "claims 16384x16384 pixels, more than --max-pixels 67108864"},
        // 16 frames of 2000 * 2000 are 64,000,000 pixels; the 17th passes 2^26.
        {"frames.gif", gifClaiming(2000, 2000, 10000), {"--frames"}, 64 * MiB,
         "has 17 or more frames of 2000x2000, more than --max-pixels 67108864 pixels in all"},
        // A frame put back as it was needs a second canvas: 2 * 256 MiB, and 0.5 MiB of rows
        // (64 bytes a pixel of the width) make 513.
        {"previous.gif", gifClaiming(8192, 8192, 2, 3), {"--frames"}, 300 * MiB,
         "needs 513 MiB at once to read its 8192x8192 pixels, " + Budget},
        {"large.webp", losslessWebpClaiming(16383, 16383), {}, 32 * MiB, "claims 16383x16383 pixels, more than --max-pixels 67108864"},
        // Lossless: the picture and libwebp's own copy of it, 512 MiB, and the rows.
        {"lossless-8k.webp", losslessWebpClaiming(8192, 8192), {}, 32 * MiB,
         "needs 513 MiB at once to read its 8192x8192 pixels, " + Budget},
        {"animated.webp", animatedWebpClaiming(16383, 16383), {"--frames"}, 32 * MiB,
         "claims 16383x16383 pixels, more than --max-pixels 67108864"},
        // Animated: the canvas, the one before it and a frame being decoded, 768 MiB, and the rows.
        {"animated-8k.webp", animatedWebpClaiming(8192, 8192), {}, 32 * MiB,
         "needs 769 MiB at once to read its 8192x8192 pixels, " + Budget},
        {"riff-3g.webp", losslessWebpClaiming(64, 64, ThreeGiB - 8), {}, 32 * MiB,
         "needs 3072 MiB at once to hold the file as its RIFF header gives it, " + Budget, ThreeGiB},
        // The RIFF header says where the file ends: the 3 GiB after it are never read.
        {"sparse.webp", losslessWebpClaiming(64, 64), {}, 32 * MiB, "is a corrupt or truncated WebP", ThreeGiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.path(c.name);
        writeFile(path, c.bytes);
        if (c.sparseSize != 0) {
            ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.sparseSize)), 0);
        }
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"--format", "raw", "-o", scratch.path("out.raw"), path});
        const CommandOutcome result = image(arguments);
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("quorvel-image: " + path + ": " + c.message), std::string::npos) << result.err;
        EXPECT_LE(result.peakKilobytes, c.peakKilobytes + RuntimeKilobytes);
        EXPECT_FALSE(fileExists(scratch.path("out.raw")));
        unlink(path.c_str());
    }
}

TEST_F(PictureBudgetTest, AnEndlessPipeIsReadOnlyAsFarAsTheFileSaysItGoes)
{
    struct Case { const char* what; std::string header; std::string message; };
    const Case cases[] = {
        {"a small picture", losslessWebpClaiming(64, 64), "is a corrupt or truncated WebP"},
        {"a RIFF size past the budget", losslessWebpClaiming(64, 64, 0xFFFFFFF0),
         "needs 4096 MiB at once to hold the file as its RIFF header gives it, " + Budget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(scratch.path("header.webp"), c.header);
        // The peak is the largest of the shell, cat and the program.
        const CommandOutcome result =
            run({"sh", "-c", "cat \"$1\" /dev/zero | \"$0\" -", QUORVEL_IMAGE_BINARY, scratch.path("header.webp")});
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(result.err, "quorvel-image: -: " + c.message + "\n");
        EXPECT_LE(result.peakKilobytes, 32 * MiB + RuntimeKilobytes);
    }
}

TEST_F(PictureBudgetTest, APictureThatRunsOutOfMemoryIsRefusedAloneAndTheBatchGoesOn)
{
#if defined(QUORVEL_SANITIZED_BUILD)
    GTEST_SKIP() << "the sanitizer runtime reserves more address space than the limit leaves";
#endif
    // With --max-pixels raised past what the address space holds, the 1 GiB a 16384x16384
    // picture needs cannot be had: those pictures are refused, the others written.
    writePng(scratch.path("good.png"), Width, Height, testPixels(), PngKind::Rgb8);
    writeFile(scratch.path("big.png"), pngClaiming(16384, 16384, true));
    writeFile(scratch.path("huge.gif"), gifClaiming(16384, 16384, 1));
    ASSERT_EQ(run({"cp", scratch.path("good.png"), scratch.path("again.png")}).status, 0);
    mkdir(scratch.path("out").c_str(), 0755);
    const CommandOutcome result =
        run({"prlimit", "--as=600000000", QUORVEL_IMAGE_BINARY, "--max-pixels", "1073741824", "--format", "raw", "-o",
             scratch.path("out") + "/", scratch.path("big.png"), scratch.path("good.png"), scratch.path("huge.gif"),
             scratch.path("again.png")});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err, "quorvel-image: " + scratch.path("big.png") + ": cannot be converted: out of memory\n" +
                              "quorvel-image: " + scratch.path("huge.gif") + ": cannot be converted: out of memory\n");
    std::vector<std::string> written = filesIn(scratch.path("out"));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"again.raw", "good.raw"})) << "no temporary file is left";
    std::string expected;
    for (std::uint16_t word : wordsOf(testPixels())) {
        expected.push_back(static_cast<char>(word >> 8));
        expected.push_back(static_cast<char>(word & 0xFF));
    }
    EXPECT_EQ(readFile(scratch.path("out/good.raw")), expected);
    EXPECT_EQ(readFile(scratch.path("out/again.raw")), expected);
}

TEST_F(PictureBudgetTest, RawInSizesAreCheckedInOurWordsBeforeTheWordsAreRead)
{
    writeFile(scratch.path("words.raw"), std::string(4, '\0'));
    struct Case { std::vector<std::string> options; std::string message; };
    const Case cases[] = {
        {{"--raw-in", "300000000x1"}, "--raw-in: 300000000x1 is more than --max-pixels 67108864 pixels"},
        {{"--raw-in", "4294967295x1"}, "--raw-in: 4294967295x1 is more than a PNG holds (2147483647 pixels a side)"},
        {{"--max-pixels", "18446744073709551615", "--raw-in", "1x4294967295"},
         "--raw-in: 1x4294967295 is more than a PNG holds (2147483647 pixels a side)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-o", scratch.path("never.png"), scratch.path("words.raw")});
        const CommandOutcome result = image(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.err.starts_with("quorvel-image: " + c.message + "\n")) << result.err;
        EXPECT_FALSE(fileExists(scratch.path("never.png")));
    }

    // Wider than libpng's own default limit (a million), as PNG allows: Pillow reads it back.
    constexpr std::uint32_t Wide = 2000000;
    std::string words;
    for (std::uint32_t x = 0; x < Wide; ++x)
        words += x % 2 == 0 ? std::string("\xF8\x00", 2) : std::string("\x00\x1F", 2);   // red, blue
    writeFile(scratch.path("wide.raw"), words);
    const CommandOutcome wide = image({"--raw-in", "2000000x1", "-o", scratch.path("wide.png"), scratch.path("wide.raw")});
    ASSERT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(wide.err, "");
    const CommandOutcome pillow = run({"/usr/bin/python3", "-c",
                                       "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
                                       "print(im.size, im.getpixel((0, 0)), im.getpixel((1999999, 0)))\n",
                                       scratch.path("wide.png")});
    EXPECT_EQ(pillow.out, "(2000000, 1) (255, 0, 0) (0, 0, 255)\n") << pillow.err;
}

TEST_F(PictureBudgetTest, FramesTogetherMayHaveTheLimitsPixelsAndNoMore)
{
    // Three frames of 7x5 are 105 pixels: --max-pixels 105 lets them through, 104 stops the
    // GIF at its third frame and the WebP, which says how many it has, before the first.
    writePng(scratch.path("a.png"), Width, Height, testPixels(), PngKind::Rgb8);
    writePng(scratch.path("b.png"), Width, Height, std::vector<std::uint8_t>(Width * Height * 4, 77), PngKind::Rgba8);
    for (const char* name : {"moving.gif", "moving.webp"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(run({"convert", "-delay", "10", scratch.path("a.png"), scratch.path("b.png"), scratch.path("a.png"), "-define",
                       "webp:lossless=true", scratch.path(name)})
                      .status,
                  0);
        const CommandOutcome all = image({"--frames", "--max-pixels", "105", "--format", "raw", scratch.path(name)});
        EXPECT_EQ(all.status, 0) << all.err;
        EXPECT_EQ(all.out.size(), 3u * Width * Height * 2);
        const CommandOutcome refused =
            image({"--frames", "--max-pixels", "104", "--format", "raw", "-o", scratch.path("out.raw"), scratch.path(name)});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "quorvel-image: " + scratch.path(name) + ": has 3 or more frames of 7x5, more than --max-pixels 104 pixels in all\n");
        EXPECT_FALSE(fileExists(scratch.path("out.raw")));
    }
}

TEST_F(PictureBudgetTest, AStreamedPicturesAlphaPlaneIsHeldAsBytesAndWrittenWhole)
{
    // 3840x2160: its alpha plane is 7.9 MiB, its text in a C array 47 MiB. A form that
    // streams holds the plane's bytes until the end and no more than pieces of its text.
    constexpr std::uint32_t Wide = 3840;
    constexpr std::uint32_t High = 2160;
    const auto alphaAt = [](std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>((x + 3 * y) % 256); };
    const std::string picture = scratch.path("wide.png");
    {
        // Freed before the runs: a child counts the pages it shares with the test until exec.
        std::vector<std::uint8_t> rgba(std::size_t{Wide} * High * 4);
        for (std::uint32_t y = 0; y < High; ++y)
            for (std::uint32_t x = 0; x < Wide; ++x) {
                std::uint8_t* pixel = &rgba[(std::size_t{y} * Wide + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(x);
                pixel[1] = static_cast<std::uint8_t>(y);
                pixel[3] = alphaAt(x, y);
            }
        writePng(picture, Wide, High, rgba, PngKind::Rgba8);
    }

    // The alpha array's items, in order, read back from the C text.
    const auto alphaItems = [](const std::string& text) {
        std::string bytes;
        const std::size_t start = text.find("wide_alpha[] PROGMEM = {");
        const std::size_t end = text.find("};", start);
        for (std::size_t at = text.find("0x", start); at < end; at = text.find("0x", at + 4))
            bytes += static_cast<char>(std::stoi(text.substr(at + 2, 2), nullptr, 16));
        return bytes;
    };
    struct Case { const char* form; const char* output; bool checkPlane; };
    const Case cases[] = {
        {"c", "wide.h", true}, {"raw", "wide.raw", true}, {"micropython", "wide.py", false},
        {"lvgl9", "wide.c", false}, {"lvgl9-bin", "wide.bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const std::string output = scratch.path(c.output);
        const CommandOutcome result = image({"--format", c.form, "--alpha", "-o", output, picture});
        ASSERT_EQ(result.status, 0) << result.err;
#if !defined(QUORVEL_SANITIZED_BUILD)
        // Not under AddressSanitizer: its quarantine keeps each freed piece of the text, so its
        // peak counts all the text ever written, however little is held at once.
        EXPECT_LE(result.peakKilobytes, 16 * MiB);
#endif
        if (c.checkPlane) {
            std::string plane;
            for (std::uint32_t y = 0; y < High; ++y)
                for (std::uint32_t x = 0; x < Wide; ++x)
                    plane += static_cast<char>(alphaAt(x, y));
            const std::string written = readFile(output);
            const std::string read = std::string(c.form) == "c" ? alphaItems(written) : written.substr(written.size() - plane.size());
            EXPECT_TRUE(read == plane) << "the alpha plane differs; " << read.size() << " bytes read";
        }
        unlink(output.c_str());   // the scratch folder would otherwise hold 150 MB
    }
}
