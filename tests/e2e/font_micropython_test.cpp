// quorvel-font's MicroPython modules imported by MicroPython itself (its WebAssembly port
// under node) and their glyphs drawn through its own framebuf.FrameBuffer(..., MONO_HLSB),
// as writer.py draws them: a hand-made BDF font's cells known exactly, DejaVu's widths
// from its design, and a font too large for the 16-bit index refused.
#include "font_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Prints the font's functions, then each of `characters` as get_ch() gives it, drawn
// through a framebuf over its bytes.
std::string drawing(const std::string& characters)
{
    return "import framebuf\n"
           "print(m.height(), m.baseline(), m.max_width(), m.hmap(), m.reverse(), m.monospaced(), m.min_ch(), m.max_ch())\n"
           "for c in '" + characters + "':\n"
           "    buf, h, w = m.get_ch(c)\n"
           "    fb = framebuf.FrameBuffer(bytearray(buf), w, h, framebuf.MONO_HLSB)\n"
           "    print(c, w, h, len(buf))\n"
           "    for y in range(h):\n"
           "        print(''.join('#' if fb.pixel(x, y) else '.' for x in range(w)))\n";
}

class FontMicroPythonTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

}  // namespace

TEST_F(FontMicroPythonTest, HandMadeBdfCellsAreDrawnByFramebufAsTheFontHasThem)
{
    if (!microPythonInstalled())
        GTEST_SKIP() << "MicroPython is not installed: run scripts/setup --tests";
    writeFile(scratch.path("hand.bdf"), handMadeBdf());
    const CommandOutcome result = font({"--format", "micropython", "--size", "8", "--range", "0x2E,0x41,0x54", "-o",
                                        scratch.path("hand.py"), scratch.path("hand.bdf")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Each cell is the 8-row line (7 above the baseline) by the advance; 'B' is not in the
    // font and, with no '?' either, gets the first glyph. A row of up to 8 pixels is a byte.
    EXPECT_EQ(runInMicroPython(scratch.path("hand.py"), drawing(".ATB")),
              "8 7 8 True False False 46 84\n"
              ". 4 8 8\n....\n....\n....\n....\n....\n.##.\n.##.\n....\n"
              "A 8 8 8\n...##...\n..#..#..\n.#....#.\n.######.\n.#....#.\n.#....#.\n.#....#.\n........\n"
              "T 6 8 8\n#####.\n..#...\n..#...\n..#...\n..#...\n..#...\n..#...\n......\n"
              "B 4 8 8\n....\n....\n....\n....\n....\n.##.\n.##.\n....\n");
}

TEST_F(FontMicroPythonTest, DejaVuCellsHaveTheLineHeightAndTheDesignAdvances)
{
    if (!microPythonInstalled())
        GTEST_SKIP() << "MicroPython is not installed: run scripts/setup --tests";
    const CommandOutcome result = font({"--format", "micropython", "--size", "16", "--em", "--no-hinting", "-o",
                                        scratch.path("sans.py"), DejaVuSans});
    ASSERT_EQ(result.status, 0) << result.err;
    // DejaVu Sans at a 16 px em: a 19 px line (ascender 1901, descender 483 of 2048 units),
    // advances 651, 1401 and 1995 units for space, 'A' and 'm': 5, 11 and 16 px.
    const std::string checks = "ok = all(len(m.get_ch(chr(c))[0]) == (m.get_ch(chr(c))[2] + 7) // 8 * 19 for c in range(32, 127))\n"
                               "print(m.height(), m.baseline(), ok, m.get_ch(' ')[2], m.get_ch('A')[2], m.get_ch('m')[2])\n";
    EXPECT_EQ(runInMicroPython(scratch.path("sans.py"), checks), "19 15 True 5 11 16\n");
}

TEST_F(FontMicroPythonTest, GlyphsPastTheIndexReachAreRefusedWithNoFileLeft)
{
    const CommandOutcome result = font({"--format", "micropython", "--size", "200", "-o", scratch.path("big.py"), DejaVuSans});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("micropython: the glyphs pass 65535 bytes"), std::string::npos) << result.err;
    EXPECT_FALSE(fileExists(scratch.path("big.py")));
}
