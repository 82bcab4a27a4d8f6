// quorvel-image's inputs and outputs as a process: JPEG kinds and EXIF orientation as Pillow
// shows them, broken files refused one by one with the others still converted, outputs never
// left half written, pictures through pipes, FIFOs and standard input, and usage errors.
#include "hostile_pictures.h"
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Checks what the converter does with files from outside: its decoding is compared with Pillow or
// with the known pixels, and its failures by exit status, message and the files left behind.
// Status 1 stands for a picture or output that failed, status 2 for arguments refused as a whole.
// The helpers bring both sides to the same list of 16-bit words: rawWords() from the converter's
// raw output, wordsOfRgb() from Pillow's bytes. crcOf(), bigEndian32() and pngClaiming() build a
// PNG whose header is well formed but whose size is absurd.
class PictureInputTest : public ::testing::Test {
protected:
    // Some tests compare the folder's full listing, so nothing but the test's own files may be put
    // in it.
    ScratchFolder scratch;
};

// Pillow's reading of a picture, orientation applied, as rgb24 bytes.
std::string pillowReading(const std::string& path)
{
    // The output is a "W H" line followed by the raw bytes, so callers can check the size before
    // cutting the line off. Orientation is applied before the size is taken: a 7x5 picture turned
    // on its side reports "5 7".
    const CommandOutcome read = run({"/usr/bin/python3", "-c",
                                     "import sys\nfrom PIL import Image, ImageOps\n"
                                     "im = ImageOps.exif_transpose(Image.open(sys.argv[1])).convert('RGB')\n"
                                     "sys.stdout.buffer.write(b'%d %d\\n' % im.size + im.tobytes())\n",
                                     path});
    EXPECT_EQ(read.status, 0) << read.err;
    return read.out;
}

// rgb24 bytes (after a "W H" line) to the words their colours round to.
std::vector<std::uint16_t> wordsOfRgb(const std::string& rgb)
{
    // The caller must have removed the size line, or all colours shift. An incomplete pixel at the
    // end is ignored, and an opaque alpha is added because wordsOf() takes four bytes a pixel.
    std::vector<std::uint8_t> rgba;
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
                                 static_cast<std::uint8_t>(rgb[at + 2]), 255});
    return wordsOf(rgba);
}

// Reads words high byte first: F8 1F becomes 0xF81F. An odd byte at the end is dropped.
std::vector<std::uint16_t> rawWords(const std::string& raw)
{
    std::vector<std::uint16_t> words;
    // The inner casts matter where char is signed: a low byte of 0xFF would otherwise widen to -1
    // and set all the bits of the word.
    for (std::size_t at = 0; at + 1 < raw.size(); at += 2)
        words.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(raw[at]) << 8 | static_cast<std::uint8_t>(raw[at + 1])));
    return words;
}

// Drops each pixel's alpha for the JPEG writer. The input must hold whole pixels of four bytes,
// since three are copied from each start without a check.
std::vector<std::uint8_t> rgbOf(const std::vector<std::uint8_t>& rgba)
{
    std::vector<std::uint8_t> rgb;
    for (std::size_t at = 0; at < rgba.size(); at += 4)
        rgb.insert(rgb.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at), rgba.begin() + static_cast<std::ptrdiff_t>(at) + 3);
    return rgb;
}

}  // namespace

TEST_F(PictureInputTest, JpegKindsAndOrientationsAsPillowShowsThem)
{
    // Pillow reads JPEG through the same libjpeg-turbo, so its pixels are ours exactly.
    struct Case { const char* what; JpegChoices choices; const char* size; };
    // The choices are progressive, grey and the EXIF orientation. Orientations 6, 7 and 8 exchange
    // width and height, so those cases expect "5 7".
    const Case cases[] = {
        {"baseline", {}, "7 5\n"},
        {"progressive", {true, false, 0}, "7 5\n"},
        {"grey", {false, true, 0}, "7 5\n"},
        {"mirrored", {false, false, 2}, "7 5\n"},
        {"upside down", {false, false, 3}, "7 5\n"},
        {"turned right", {false, false, 6}, "5 7\n"},
        {"transverse", {true, false, 7}, "5 7\n"},
        {"turned left", {false, false, 8}, "5 7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeJpeg(scratch.path("in.jpg"), Width, Height, rgbOf(testPixels()), c.choices);
        const std::string pillow = pillowReading(scratch.path("in.jpg"));
        // This also guards the substr(4) below, which relies on the size line being exactly four
        // characters long.
        ASSERT_TRUE(pillow.starts_with(c.size)) << pillow.substr(0, 8);
        const CommandOutcome result = image({"--format", "raw", "-o", scratch.path("out.raw"), scratch.path("in.jpg")});
        ASSERT_EQ(result.status, 0) << result.err;
        // Comparing in reading order checks the orientation too: the right colours in the wrong
        // places would fail.
        EXPECT_EQ(rawWords(readFile(scratch.path("out.raw"))), wordsOfRgb(pillow.substr(4)));
    }
}

TEST_F(PictureInputTest, CmykAndYcckJpegsAsPillowShowsThem)
{
    // Print files: ImageMagick's CMYK (coded as YCCK), and four inks coded as they are or as
    // YCCK, all with Adobe's marker. Pillow reads them through the same libjpeg-turbo and
    // turns the inks into RGB by a plain formula: a colour off by one in 64x48 would move words.
    constexpr std::uint32_t Wide = 64, High = 48;
    std::vector<std::uint8_t> rgba, inks;
    for (std::uint32_t y = 0; y < High; ++y)
        for (std::uint32_t x = 0; x < Wide; ++x) {
            const auto first = static_cast<std::uint8_t>(x * 4), second = static_cast<std::uint8_t>(y * 5 + x),
                       third = static_cast<std::uint8_t>(255 - x * y / 12);
            rgba.insert(rgba.end(), {first, second, third, 255});
            inks.insert(inks.end(), {first, second, third, static_cast<std::uint8_t>(255 - (x + y) * 2)});
        }
    writePng(scratch.path("in.png"), Wide, High, rgba, PngKind::Rgb8);
    const CommandOutcome made = run({"convert", scratch.path("in.png"), "-colorspace", "CMYK", scratch.path("magick.jpg")});
    ASSERT_EQ(made.status, 0) << made.err;
    writeJpeg(scratch.path("cmyk.jpg"), Wide, High, inks, {.inks = JpegInks::Cmyk});
    writeJpeg(scratch.path("ycck.jpg"), Wide, High, inks, {.inks = JpegInks::Ycck});
    writeJpeg(scratch.path("progressive.jpg"), Wide, High, inks, {.progressive = true, .inks = JpegInks::Ycck});
    for (const char* name : {"magick.jpg", "cmyk.jpg", "ycck.jpg", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const std::string pillow = pillowReading(scratch.path(name));
        ASSERT_TRUE(pillow.starts_with("64 48\n")) << pillow.substr(0, 8);
        const CommandOutcome result = image({"--format", "raw", "-o", scratch.path("out.raw"), scratch.path(name)});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(rawWords(readFile(scratch.path("out.raw"))), wordsOfRgb(pillow.substr(6)));
    }
}

TEST_F(PictureInputTest, InksAreInvertedOnlyUnderAdobesMarker)
{
    // Worked by hand on flat samples 255,0,0,0: Adobe's marker means inverted inks (no cyan,
    // full magenta, yellow and black: black); without it full cyan alone, 0,255,255.
    struct Case { const char* what; bool adobeMarker; std::uint16_t word; };
    const Case cases[] = {{"Adobe's marker", true, 0x0000}, {"no marker", false, 0x07FF}};
    std::vector<std::uint8_t> samples;
    for (std::uint32_t at = 0; at < Width * Height; ++at)
        samples.insert(samples.end(), {255, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeJpeg(scratch.path("flat.jpg"), Width, Height, samples, {.inks = JpegInks::Cmyk, .adobeMarker = c.adobeMarker});
        const CommandOutcome result = image({"--format", "raw", "-o", scratch.path("flat.raw"), scratch.path("flat.jpg")});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(rawWords(readFile(scratch.path("flat.raw"))), std::vector<std::uint16_t>(Width * Height, c.word));
    }
}

TEST_F(PictureInputTest, BrokenFilesAreRefusedOneByOneAndTheOthersConverted)
{
    writePng(scratch.path("good.png"), Width, Height, testPixels(), PngKind::Rgb8);
    writeJpeg(scratch.path("photo.jpg"), 64, 64, std::vector<std::uint8_t>(64 * 64 * 3, 90), {});
    const std::string png = readFile(scratch.path("good.png"));
    const std::string jpeg = readFile(scratch.path("photo.jpg"));
    std::string badCrc = png;
    badCrc[29] = static_cast<char>(badCrc[29] ^ 0x40);   // the IHDR's CRC
    std::string badHuffman = jpeg;
    // Past the headers the scan data starts; 0xFF bytes there are markers, not data.
    for (std::size_t at = jpeg.size() - 60; at < jpeg.size() - 10; ++at)
        badHuffman[at] = static_cast<char>(0x00);
    struct Case { const char* name; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"empty.png", "", "is empty"},
        {"text.png", "hello, not a picture\n", "is not a picture"},
        {"short.png", png.substr(0, png.size() / 2), "is truncated"},
        {"crc.png", badCrc, "is a corrupt PNG"},
        {"huge.png", pngClaiming(65536, 65536), "claims 65536x65536 pixels, more than --max-pixels 67108864"},
        {"zero.png", pngClaiming(0, 5), "is a corrupt PNG"},
        {"cut.jpg", jpeg.substr(0, jpeg.size() / 2), "is truncated"},
        {"huffman.jpg", badHuffman, "is a corrupt JPEG"},
    };
    std::vector<std::string> arguments = {"-o", scratch.root() + "/out/", scratch.path("good.png")};
    mkdir(scratch.path("out").c_str(), 0755);
    for (const Case& c : cases) {
        writeFile(scratch.path(c.name), c.bytes);
        arguments.push_back(scratch.path(c.name));
    }
    arguments.push_back(scratch.path("missing.png"));
    arguments.push_back(scratch.path("photo.jpg"));
    const CommandOutcome result = image(arguments);
    EXPECT_EQ(result.status, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = "quorvel-image: " + scratch.path(c.name) + ": " + c.reason;
        EXPECT_NE(result.err.find(line), std::string::npos) << result.err;
    }
    EXPECT_NE(result.err.find(scratch.path("missing.png") + ": cannot be opened: No such file"), std::string::npos);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), static_cast<long>(std::size(cases)) + 1) << result.err;
    std::vector<std::string> written = filesIn(scratch.path("out"));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"good.h", "photo.h"}))
        << "only the good pictures have outputs, and no temporary file is left";
}

// The limit is inclusive: 7 * 5 = 35 pixels pass at 35 and are refused at 34, with no output file
// made.
TEST_F(PictureInputTest, MaxPixelsIsTheLimit)
{
    writePng(scratch.path("in.png"), Width, Height, testPixels(), PngKind::Rgb8);
    EXPECT_EQ(image({"--max-pixels", "35", "-o", scratch.path("a.h"), scratch.path("in.png")}).status, 0);
    const CommandOutcome refused = image({"--max-pixels", "34", "-o", scratch.path("b.h"), scratch.path("in.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("claims 7x5 pixels, more than --max-pixels 34"), std::string::npos) << refused.err;
    EXPECT_FALSE(fileExists(scratch.path("b.h")));
}

TEST_F(PictureInputTest, AnOutputIsWholeOrNotThere)
{
    // At 60000 pixels the header text is far larger than the 4096 bytes allowed below, so the
    // write is sure to hit the limit.
    writePng(scratch.path("in.png"), 300, 200, std::vector<std::uint8_t>(300 * 200 * 4, 200), PngKind::Rgba8);
    writeFile(scratch.path("broken.png"), readFile(scratch.path("in.png")).substr(0, 200));
    // A refused picture leaves the file from before as it was.
    writeFile(scratch.path("kept.h"), "from before\n");
    EXPECT_EQ(image({"-o", scratch.path("kept.h"), scratch.path("broken.png")}).status, 1);
    EXPECT_EQ(readFile(scratch.path("kept.h")), "from before\n");
    // A file size limit stands for a full disk: the write fails, nothing is left behind.
    const CommandOutcome full =
        run({"prlimit", "--fsize=4096", QUORVEL_IMAGE_BINARY, "-o", scratch.path("big.h"), scratch.path("in.png")});
    // Passing the size limit raises SIGXFSZ, which by default kills the process. Status 1 with a
    // message means the program saw the failed write itself and could clean up.
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write " + scratch.path("big.h") + ": File too large"), std::string::npos) << full.err;
    std::vector<std::string> left = filesIn(scratch.root());
    std::sort(left.begin(), left.end());
    // The whole folder is compared, so a temporary file under whatever name would be noticed as
    // well as a partial big.h.
    EXPECT_EQ(left, (std::vector<std::string>{"broken.png", "in.png", "kept.h"}));
    // A finished output is readable as any new file is.
    ASSERT_EQ(image({"-o", scratch.path("done.h"), scratch.path("in.png")}).status, 0);
    // Zeroed first, so if stat() fails the mode stays 0 and the check below fails. The group bit
    // tells an ordinary new file from one left with the owner-only mode of mkstemp(); it depends
    // on a umask that lets the group read.
    struct stat status {};
    stat(scratch.path("done.h").c_str(), &status);
    EXPECT_NE(status.st_mode & S_IRGRP, 0u);
}

TEST_F(PictureInputTest, UsageErrors)
{
    writePng(scratch.path("a.png"), Width, Height, testPixels(), PngKind::Rgb8);
    const std::string a = scratch.path("a.png");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--format", "gif", a},
        {"--dither", "random", a},
        {a, a},
        {"-o", scratch.root() + "/", a, a},
        {"--name", "2x", a},
        {"--name", "int", a},
        {"--name", "__logo", a},
        {"--background", "#12345", a},
        {"--key", "redd", a},   // "red" itself is a CSS name
        {"--alpha", "--key", "#FF00FF", a},
        {"--format", "lvgl8", "--swap", a},
        {"--format", "lvgl9", "--alpha", "--swap", a},
        {"--format", "lvgl9-bin", "--alpha", "--swap", a},
        {"--max-pixels", "0", a},
        {"--raw-in", "7by5", a},
        {"--raw-in", "0x5", a},
        {"--raw-in", "7x5", "--format", "c", "-o", scratch.path("dump.h"), a},
        {"--raw-in", "7x5", "--format", "raw", a},
        {"--preview", scratch.path("p.png"), "-o", scratch.root() + "/", a, scratch.path("b.png")},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.size());
        const CommandOutcome result = image(arguments);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find("see 'quorvel-image --help'"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(PictureInputTest, TwoPicturesOfOneNameAreRefusedWithAHintThatWorks)
{
    mkdir(scratch.path("a").c_str(), 0755);
    mkdir(scratch.path("b").c_str(), 0755);
    for (const char* picture : {"a/x.png", "b/x.png"})
        writePng(scratch.path(picture), Width, Height, testPixels(), PngKind::Rgb8);
    const std::string folder = scratch.root() + "/";
    const CommandOutcome refused = image({"-o", folder, scratch.path("a/x.png"), scratch.path("b/x.png")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("two outputs named 'x'"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("in a run of its own with -o FILE and --name"), std::string::npos) << refused.err;
    // Doing what it says: one picture, then the other in its own run under another name.
    EXPECT_EQ(image({"-o", folder, scratch.path("a/x.png")}).status, 0);
    const CommandOutcome renamed = image({"--name", "x_b", "-o", scratch.path("x_b.h"), scratch.path("b/x.png")});
    EXPECT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_NE(readFile(scratch.path("x.h")).find(" x[] PROGMEM"), std::string::npos);
    EXPECT_NE(readFile(scratch.path("x_b.h")).find(" x_b[] PROGMEM"), std::string::npos);
}

// A name or value the user gave is quoted in a message; the terminal must show it, not
// act on it: a colour change, a title change and a right-to-left override as escapes.
TEST_F(PictureInputTest, MessagesShowControlCharactersAsEscapes)
{
    const std::string missing = scratch.path("red\x1B[31m\xE2\x80\xAEgnp.png");
    const CommandOutcome refused = image({"-o", scratch.root() + "/", missing});
    EXPECT_EQ(refused.err, "quorvel-image: " + scratch.path("red\\x1B[31m\\u202Egnp.png") +
                               ": cannot be opened: No such file or directory\n");
    const CommandOutcome badName = image({"--name", "logo\x1B]0;owned\x07", missing});
    // Just the first line is compared, since a usage error also points to --help.
    EXPECT_EQ(badName.err.substr(0, badName.err.find('\n')),
              "quorvel-image: --name: 'logo\\x1B]0;owned\\x07' is not a C name (letters, digits and _, not "
              "starting with a digit)");
}

TEST_F(PictureInputTest, GifAndWebpGiveThePicturesWords)
{
    // ImageMagick writes them from the test's PNG: a GIF holds these 35 colours exactly, a
    // lossless WebP every pixel; an animation gives its first frame.
    writePng(scratch.path("in.png"), Width, Height, testPixels(), PngKind::Rgb8);
    // A uniform second frame, unlike the first, so output taken from the wrong frame cannot pass.
    writePng(scratch.path("other.png"), Width, Height, std::vector<std::uint8_t>(Width * Height * 4, 77), PngKind::Rgba8);
    struct Case { const char* name; std::vector<std::string> convert; };
    const Case cases[] = {
        {"still.gif", {"convert", scratch.path("in.png"), scratch.path("still.gif")}},
        {"interlaced.gif", {"convert", scratch.path("in.png"), "-interlace", "GIF", scratch.path("interlaced.gif")}},
        {"moving.gif", {"convert", "-delay", "10", scratch.path("in.png"), scratch.path("other.png"), scratch.path("moving.gif")}},
        {"still.webp", {"convert", scratch.path("in.png"), "-define", "webp:lossless=true", scratch.path("still.webp")}},
        {"moving.webp", {"convert", "-delay", "10", scratch.path("in.png"), scratch.path("other.png"), "-define",
                         "webp:lossless=true", scratch.path("moving.webp")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked apart from the conversion, so a failure of ImageMagick is not mistaken for one
        // in the converter.
        const CommandOutcome made = run(c.convert);
        ASSERT_EQ(made.status, 0) << made.err;
        const CommandOutcome result = image({"--format", "raw", "-o", scratch.path("out.raw"), scratch.path(c.name)});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(rawWords(readFile(scratch.path("out.raw"))), wordsOf(testPixels()));
    }
}

TEST_F(PictureInputTest, PreviewAndRawInShowTheWordsAsThePanelDoes)
{
    std::vector<std::uint8_t> pixels = testPixels();
    pixels[3] = 0;   // the first pixel clear: with --key it takes the key's word and shows clear
    writePng(scratch.path("in.png"), Width, Height, pixels, PngKind::Rgba8);
    ASSERT_EQ(image({"--key", "#FF00FF", "--preview", scratch.path("preview.png"), "--format", "raw", "-o",
                     scratch.path("out.raw"), scratch.path("in.png")})
                  .status,
              0);
    std::vector<std::uint16_t> words = wordsOf(pixels);
    // #FF00FF as a word: red 31 << 11 is 0xF800, green is 0 and blue is 31, together 0xF81F.
    words[0] = 0xF81F;
    EXPECT_EQ(rawWords(readFile(scratch.path("out.raw"))), words);
    // The preview must show the words widened back to 8 bits, with the loss of rounding visible,
    // not the original colours.
    std::string shown = widened(words);
    // Pillow reads the preview with its alpha; the clear pixel keeps the key's colour.
    const CommandOutcome pillow = run({"/usr/bin/python3", "-c",
                                       "import sys\nfrom PIL import Image\n"
                                       "im = Image.open(sys.argv[1])\n"
                                       "sys.stdout.buffer.write(im.mode.encode() + b' ' + im.convert('RGB').tobytes() + "
                                       "bytes(im.getchannel('A').getdata()))\n",
                                       scratch.path("preview.png")});
    // One alpha byte a pixel, opaque except for the first.
    std::string alpha(Width * Height, '\xFF');
    alpha[0] = 0;
    EXPECT_EQ(pillow.out, "RGBA " + shown + alpha);

    // Back: the raw words, written low byte first, make a PNG of the same colours.
    ASSERT_EQ(image({"--format", "raw", "--swap", "--key", "#FF00FF", "-o", scratch.path("swapped.raw"), scratch.path("in.png")}).status, 0);
    // --swap now describes the input. If it were ignored on either side alone, the bytes would be
    // read in the wrong order and the colours would differ.
    ASSERT_EQ(image({"--raw-in", "7x5", "--swap", "-o", scratch.path("back.png"), scratch.path("swapped.raw")}).status, 0);
    // pillowReading() drops alpha, so the first pixel is compared by the key's colour.
    EXPECT_EQ(pillowReading(scratch.path("back.png")), "7 5\n" + shown);
    // 7 * 4 words take 56 bytes and the file has 70: a size that does not fit is refused, not
    // cropped to the first rows.
    const CommandOutcome wrongSize = image({"--raw-in", "7x4", "-o", scratch.path("never.png"), scratch.path("swapped.raw")});
    EXPECT_EQ(wrongSize.status, 1);
    EXPECT_NE(wrongSize.err.find("holds 70 bytes; 7x4 words take 56"), std::string::npos) << wrongSize.err;
    EXPECT_FALSE(fileExists(scratch.path("never.png")));
}

// An SSD1306's page memory, 16x8, a diagonal: byte x has bit x % 8 set, the pixel (x, x % 8)
// lit. Drawn in every layout of its size, the sheet holds that picture once, in its own tile.
TEST_F(PictureInputTest, ContactSheetShowsAnUnknownDumpInEveryLayout)
{
    std::string dump;
    for (int x = 0; x < 16; ++x)
        dump += static_cast<char>(1 << x % 8);
    writeFile(scratch.path("oled.bin"), dump);
    const CommandOutcome drawn = image({"--raw-in", "16x8", "--contact-sheet", scratch.path("sheet.png"), scratch.path("oled.bin")});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // Pillow finds every place where the 16x8 diagonal stands, white on black.
    const CommandOutcome found = run({"/usr/bin/python3", "-c",
                                      "import sys\nfrom PIL import Image\n"
                                      "im = Image.open(sys.argv[1]).convert('L')\n"
                                      "w, h = im.size\npx = im.load()\n"
                                      "want = lambda x, y: 255 if y == x % 8 else 0\n"
                                      "print(sum(all(px[a + x, b + y] == want(x, y) for y in range(8) for x in range(16))"
                                      " for b in range(h - 7) for a in range(w - 15)))\n",
                                      scratch.path("sheet.png")});
    EXPECT_EQ(found.out, "1\n") << found.err;

    // 15 bytes are 16x8 in no format.
    writeFile(scratch.path("short.bin"), dump.substr(0, 15));
    const CommandOutcome noFormat = image({"--raw-in", "16x8", "--contact-sheet", scratch.path("never.png"), scratch.path("short.bin")});
    EXPECT_EQ(noFormat.status, 1);
    EXPECT_NE(noFormat.err.find("which no format takes for a 16x8 picture"), std::string::npos) << noFormat.err;
    EXPECT_FALSE(fileExists(scratch.path("never.png")));
}

TEST_F(PictureInputTest, FramesOfAnAnimationComeOneAfterAnotherWithTheirTimes)
{
    // Three frames: red, a 2x2 green patch drawn over it at (1, 1), then blue; 10, 20 and 30
    // hundredths of a second. Pillow composes the frames as viewers do: its pixels are the
    // reference, and the GIF's times are in Pillow's info.
    ASSERT_EQ(run({"convert", "-size", "7x5", "xc:red", scratch.path("red.png")}).status, 0);
    ASSERT_EQ(run({"convert", "-size", "7x5", "xc:blue", scratch.path("blue.png")}).status, 0);
    ASSERT_EQ(run({"convert", "-size", "2x2", "xc:lime", scratch.path("patch.png")}).status, 0);
    ASSERT_EQ(run({"convert", "-delay", "10", scratch.path("red.png"), "-delay", "20", "-page", "+1+1", scratch.path("patch.png"),
                   "-delay", "30", "-page", "+0+0", scratch.path("blue.png"), scratch.path("moving.gif")})
                  .status,
              0);
    const CommandOutcome pillow = run({"/usr/bin/python3", "-c",
                                       "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                                       "for i in range(im.n_frames):\n"
                                       "    im.seek(i); sys.stdout.buffer.write(im.convert('RGB').tobytes())\n",
                                       scratch.path("moving.gif")});
    ASSERT_EQ(pillow.status, 0) << pillow.err;
    const std::vector<std::uint16_t> expected = wordsOfRgb(pillow.out);
    ASSERT_EQ(expected.size(), 3u * Width * Height);
    EXPECT_EQ(expected[Width * Height + Width + 1], 0x07E0) << "the patch is in the second frame";

    const CommandOutcome raw = image({"--frames", "--format", "raw", "-o", scratch.path("frames.raw"), scratch.path("moving.gif")});
    ASSERT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(rawWords(readFile(scratch.path("frames.raw"))), expected);
    // A raw file has no place for the times: they are told instead.
    EXPECT_EQ(raw.err, "quorvel-image: warning: " + scratch.path("moving.gif") +
                           ": the raw file holds the 3 frames one after another, without their times; they are shown "
                           "for 100, 200, 300 ms\n");
    ASSERT_EQ(image({"--frames", "--format", "micropython", "-o", scratch.path("frames.py"), scratch.path("moving.gif")}).status, 0);
    EXPECT_EQ(runWithModule(scratch.path("frames.py"), "print(m.FRAMES, m.DELAYS_MS, len(m.DATA))\n"),
              "3 (100, 200, 300) 210\n");
    // Without --frames the first frame alone.
    ASSERT_EQ(image({"--format", "raw", "-o", scratch.path("first.raw"), scratch.path("moving.gif")}).status, 0);
    EXPECT_EQ(rawWords(readFile(scratch.path("first.raw"))),
              std::vector<std::uint16_t>(expected.begin(), expected.begin() + Width * Height));
    EXPECT_EQ(image({"--frames", "--format", "lvgl9", scratch.path("moving.gif")}).status, 2);
}

TEST_F(PictureInputTest, RawInWarnsWhenTheOtherByteOrderIsFarSmoother)
{
    // Dumps written high byte first (--format raw) and low byte first (--swap, as /dev/fb0 or
    // a microcontroller's RAM holds them), read each way: a photo and a gradient read the
    // wrong way round are striped noise and warned of; a flat picture and noise never are.
    ASSERT_EQ(run({"convert", "rose:", scratch.path("photo.png")}).status, 0);
    std::vector<std::uint8_t> gradient, flat;
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            gradient.insert(gradient.end(), {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(x * 3 + y),
                                             static_cast<std::uint8_t>(255 - x * 2), 255});
            flat.insert(flat.end(), {90, 140, 200, 255});
        }
    writePng(scratch.path("gradient.png"), 64, 16, gradient, PngKind::Rgb8);
    writePng(scratch.path("flat.png"), 64, 16, flat, PngKind::Rgb8);
    std::string noise;
    for (std::uint32_t at = 0; at < 64 * 16 * 2; ++at)
        noise += static_cast<char>(at * 2654435761u >> 24);
    struct Case { const char* picture; const char* size; bool warned; };
    const Case cases[] = {
        {"photo", "70x46", true}, {"gradient", "64x16", true}, {"flat", "64x16", false}, {"noise", "64x16", false}};
    for (const Case& c : cases)
        for (bool writtenLowFirst : {false, true})
            for (bool readLowFirst : {false, true}) {
                SCOPED_TRACE(std::string(c.picture) + (writtenLowFirst ? " written low first" : " written high first") +
                             (readLowFirst ? ", read low first" : ", read high first"));
                const std::string dump = scratch.path("dump.raw");
                if (c.picture == std::string("noise")) {
                    writeFile(dump, noise);
                } else {
                    std::vector<std::string> write = {"--format", "raw", "-o", dump, scratch.path(std::string(c.picture) + ".png")};
                    if (writtenLowFirst)
                        write.push_back("--swap");
                    ASSERT_EQ(image(write).status, 0);
                }
                std::vector<std::string> read = {"--raw-in", c.size, "-o", scratch.path("back.png"), dump};
                if (readLowFirst)
                    read.push_back("--swap");
                const CommandOutcome result = image(read);
                EXPECT_EQ(result.status, 0) << result.err;
                EXPECT_TRUE(fileExists(scratch.path("back.png")));
                const bool warned = c.warned && writtenLowFirst != readLowFirst;
                const std::string advice = readLowFirst ? "try without --swap" : "try --swap";
                EXPECT_EQ(result.err.find(advice) != std::string::npos, warned) << result.err;
                EXPECT_EQ(result.err.empty(), !warned) << result.err;
            }
}

TEST_F(PictureInputTest, PicturesComeThroughPipesFifosAndStandardInput)
{
    // Each format as a file, then the same bytes through a pipe named three ways and a FIFO:
    // none of these can be rewound after the first bytes are looked at.
    writePng(scratch.path("in.png"), Width, Height, testPixels(), PngKind::Rgb8);
    writeJpeg(scratch.path("in.jpg"), Width, Height, rgbOf(testPixels()), {});
    ASSERT_EQ(run({"convert", scratch.path("in.png"), scratch.path("in.gif")}).status, 0);
    ASSERT_EQ(run({"convert", scratch.path("in.png"), "-define", "webp:lossless=true", scratch.path("in.webp")}).status, 0);
    mkfifo(scratch.path("fifo").c_str(), 0600);
    for (const char* name : {"in.png", "in.jpg", "in.gif", "in.webp"}) {
        SCOPED_TRACE(name);
        const std::string picture = scratch.path(name);
        const CommandOutcome fromFile = image({"--format", "raw", picture});
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        ASSERT_EQ(fromFile.out.size(), std::size_t{Width} * Height * 2);
        struct Way { const char* what; std::vector<std::string> argv; };
        const Way ways[] = {
            {"-", {"sh", "-c", "cat \"$1\" | \"$0\" --format raw -", QUORVEL_IMAGE_BINARY, picture}},
            {"/dev/stdin", {"sh", "-c", "cat \"$1\" | \"$0\" --format raw /dev/stdin", QUORVEL_IMAGE_BINARY, picture}},
            {"/proc/self/fd/0", {"sh", "-c", "cat \"$1\" | \"$0\" --format raw /proc/self/fd/0", QUORVEL_IMAGE_BINARY, picture}},
            {"a FIFO", {"sh", "-c", "cat \"$1\" > \"$2\" & \"$0\" --format raw \"$2\"", QUORVEL_IMAGE_BINARY, picture, scratch.path("fifo")}},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.what);
            const CommandOutcome piped = run(way.argv);
            EXPECT_EQ(piped.status, 0) << piped.err;
            EXPECT_EQ(piped.out, fromFile.out);
        }
    }
    // "-" given as a picture among others reads standard input in its turn.
    mkdir(scratch.path("out").c_str(), 0755);
    const CommandOutcome mixed = run({"sh", "-c", "cat \"$1\" | \"$0\" --format raw -o \"$2\" - \"$3\"", QUORVEL_IMAGE_BINARY,
                                      scratch.path("in.gif"), scratch.path("out") + "/", scratch.path("in.jpg")});
    ASSERT_EQ(mixed.status, 0) << mixed.err;
    std::vector<std::string> written = filesIn(scratch.path("out"));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"image.raw", "in.raw"}));
    EXPECT_EQ(readFile(scratch.path("out/image.raw")), image({"--format", "raw", scratch.path("in.gif")}).out);
}
