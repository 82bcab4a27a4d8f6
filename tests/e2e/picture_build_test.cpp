// quorvel-image as a step of a build: several pictures in one header, read back through its
// table by gcc, g++ and avr-gcc; the depfile read by make itself; and a Makefile and a CMake
// project (through the installed-style package in the build tree) that remake only the
// output of the picture that changed. Expected words come from the pictures' own pixels.
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so the pictures, headers and programs one test
// writes into its scratch folder are not shared with another. Cases looped inside one test do
// share the folder, and later rounds meet the files earlier ones left.
class PictureBuildTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
};

// A 2x3 picture unlike testPixels(), so that a pixel read from the wrong array shows.
constexpr std::uint32_t SmallWidth = 2;
constexpr std::uint32_t SmallHeight = 3;
// Four bytes a pixel (red, green, blue, alpha), row by row: 2 * 3 * 4 = 24 bytes, with each alpha
// 255. The last pixel, 200 100 50, occurs nowhere else in the picture, so a wrong index shows too.
std::vector<std::uint8_t> smallPixels()
{
    return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255, 10, 20, 30, 255, 200, 100, 50, 255};
}

// Four lowercase digits with leading zeros, as the generated programs print with %04x: 0x1f gives
// "001f". The text is compared literally, so both sides must keep the same format.
std::string hex4(unsigned word)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", word);
    return text;
}

// The tests take a changed inode as the sign that an output was made again. This tells a replaced
// file from an untouched one even when the contents are equal, but a file rewritten in place would
// keep its number.
ino_t inodeOf(const std::string& path)
{
    struct stat status {};
    // ASSERT_EQ cannot be used in a function that returns a value, so a missing file is recorded
    // as a failure and the zeroed struct yields inode 0.
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

// The whole timespec is returned, not just the seconds: touchJustAfter works in single
// nanoseconds, and outputs made within the same second must still be put in order.
timespec modifiedTime(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mtim;
}

void setModifiedTime(const std::string& path, timespec time)
{
    // utimensat takes the access time first and the modification time second; make and Ninja
    // compare only the latter.
    const timespec times[2] = {time, time};
    // A failed ASSERT here returns from this helper only; the calling test carries on, with the
    // failure recorded.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The picture edited a nanosecond after the newest of the outputs was made: newer than all
// of them without a time in the future, which would have make remake it on every run.
void touchJustAfter(const std::string& picture, const std::vector<std::string>& outputs)
{
    timespec newest{};
    for (const std::string& output : outputs) {
        const timespec time = modifiedTime(output);
        // Seconds decide first and nanoseconds only break a tie: 5 s 900 ns is older than 6 s 100
        // ns, though its nanosecond part is larger.
        if (time.tv_sec > newest.tv_sec || (time.tv_sec == newest.tv_sec && time.tv_nsec > newest.tv_nsec))
            newest = time;
    }
    newest.tv_nsec += 1;
    // Nanoseconds must stay below 1,000,000,000 or utimensat refuses the time, so 5 s 999,999,999
    // ns plus one becomes 6 s 0 ns.
    if (newest.tv_nsec == 1000000000)
        newest = {newest.tv_sec + 1, 0};
    setModifiedTime(picture, newest);
}

// The hyphen in arrow-up.png is deliberate input: it cannot stand in a C identifier, so the
// generated code calls the picture arrow_up while the files keep the hyphen.
void writeTwoPictures(const ScratchFolder& scratch)
{
    writePng(scratch.path("logo.png"), Width, Height, testPixels(), PngKind::Rgb8);
    writePng(scratch.path("arrow-up.png"), SmallWidth, SmallHeight, smallPixels(), PngKind::Rgba8);
}

// What the programs below print: each picture's size and its last pixel, found by name.
std::string expectedLastPixels()
{
    // The last pixel is item width * height - 1, which is 34 for the 7x5 logo and 5 for the 2x3
    // arrow. Reading it proves size and array belong together: with the other picture's size, the
    // index would miss the last word. Programs must print the logo first.
    return "7 5 " + hex4(wordsOf(testPixels()).back()) + "\n2 3 " + hex4(wordsOf(smallPixels()).back()) + "\n";
}

}  // namespace

TEST_F(PictureBuildTest, SeveralPicturesInOneHeaderAreFoundByNameFromCAndCxx)
{
    writeTwoPictures(scratch);
    // A second file includes the same header: both link into one program.
    writeFile(scratch.path("elsewhere.c"), "#include \"icons.h\"\n"
                                           "unsigned countSeenElsewhere(void) { return icons_images_COUNT; }\n");
    // The pixel member is a C expression pasted into reader.c, where it reads item `last` of the
    // entry found. In the bytes form a word takes two bytes, high byte first, so item 5 is bytes
    // 10 and 11.
    struct Case { std::string form; std::string pixel; };
    const Case cases[] = {
        {"c", "entry->pixels[last]"},
        {"bytes", "(unsigned)(entry->bytes[2 * last] << 8 | entry->bytes[2 * last + 1])"},
    };
    for (const Case& c : cases) {
        // Both forms write the same icons.h, so reader.c and elsewhere.c include it unchanged, and
        // each round must write the header before it compiles.
        ASSERT_EQ(image({"--format", c.form, "-o", scratch.path("icons.h"), scratch.path("logo.png"), scratch.path("arrow-up.png")}).status, 0);
        writeFile(scratch.path("reader.c"),
                  "#include \"icons.h\"\n#include <stdio.h>\n"
                  "unsigned countSeenElsewhere(void);\n"
                  "static void show(const char *name) {\n"
                  "    const " + std::string(c.form == "c" ? "quorvel_image" : "quorvel_image_bytes") + " *entry = icons_images_find(name);\n"
                  "    unsigned last = (unsigned)(entry->width * entry->height - 1);\n"
                  "    printf(\"%u %u %04x\\n\", (unsigned)entry->width, (unsigned)entry->height, (unsigned)" + c.pixel + ");\n"
                  "}\n"
                  "int main(void) {\n"
                  "    show(\"logo\");\n    show(\"arrow_up\");\n"
                  "    printf(\"%d %u\\n\", icons_images_find(\"nothing\") == NULL, countSeenElsewhere());\n"
                  "    return 0;\n}\n");
        for (const char* compiler : {"gcc", "g++"}) {
            SCOPED_TRACE(c.form + " " + compiler);
            // The std::string makes this a comparison of text; two plain char pointers would be
            // compared by address. The language goes to -x, which applies to the inputs after it,
            // so both .c files are compiled as C++ in the g++ round.
            const std::string language = compiler == std::string("g++") ? "c++" : "c";
            // With -Werror any warning from the header fails the test. Since elsewhere.c uses only
            // the count, that includes a warning about a lookup or table left unused in one of the
            // files.
            const CommandOutcome compiled = run({compiler, "-Wall", "-Wextra", "-Werror", "-pedantic", "-x", language,
                                                 scratch.path("reader.c"), scratch.path("elsewhere.c"), "-o", scratch.path("reader")});
            ASSERT_EQ(compiled.status, 0) << compiled.err;
            // The closing "1 2" is the programs' last line: 1 because looking up an unknown name
            // gives NULL, 2 for the pictures counted by elsewhere.c.
            EXPECT_EQ(run({scratch.path("reader")}).out, expectedLastPixels() + "1 2\n");
        }
    }
}

TEST_F(PictureBuildTest, SeveralPicturesInOneHeaderBuildForAvrWithTheTableReachingFlash)
{
    writeTwoPictures(scratch);
    ASSERT_EQ(image({"-o", scratch.path("icons.h"), scratch.path("logo.png"), scratch.path("arrow-up.png")}).status, 0);
    // avr-gcc puts PROGMEM data into sections whose names begin with .progmem.data, so that name
    // among the sections shows data bound for flash. The program is compiled here but not run; the
    // pixel values are checked in the gcc and g++ test.
    const std::string sections = avrSectionsOf(
        scratch, "#include \"icons.h\"\n"
                 "uint16_t firstPixel(const char *name) { return pgm_read_word(&icons_images_find(name)->pixels[0]); }\n");
    EXPECT_NE(sections.find(".progmem.data"), std::string::npos) << sections;
}

TEST_F(PictureBuildTest, FormsThatHoldOnePictureAFileRefuseSeveralWithTheReason)
{
    writeTwoPictures(scratch);
    // The reason is a piece of the expected message, so each form must explain its own refusal.
    // Status 2 goes with a request that cannot be met as given, where a picture that cannot be
    // read gives 1.
    struct Case { std::vector<std::string> flags; std::string reason; };
    const Case cases[] = {
        {{"--format", "raw"}, "nothing to tell where the next one starts"},
        {{"--format", "lvgl9-bin"}, "one image from a binary file"},
        {{"--format", "micropython"}, "WIDTH, HEIGHT and DATA"},
        {{"--raw-in", "2x3"}, "one PNG a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flags));
        std::vector<std::string> arguments = c.flags;
        arguments.insert(arguments.end(), {"-o", scratch.path("all.out"), scratch.path("logo.png"), scratch.path("arrow-up.png")});
        const CommandOutcome outcome = image(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        EXPECT_FALSE(fileExists(scratch.path("all.out")));
    }
}

TEST_F(PictureBuildTest, OneFileOfSeveralIsWrittenWholeOrNotAtAll)
{
    writeTwoPictures(scratch);
    writeFile(scratch.path("broken.png"), "not a picture");
    writeFile(scratch.path("icons.h"), "kept");
    // The good picture comes first, so the failure arrives when there is already something that
    // could be written. The old header must survive it, and no depfile may appear for an output
    // that was not made.
    const CommandOutcome outcome = image({"-o", scratch.path("icons.h"), "--depfile", scratch.path("icons.d"),
                                          scratch.path("logo.png"), scratch.path("broken.png")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(readFile(scratch.path("icons.h")), "kept");
    EXPECT_FALSE(fileExists(scratch.path("icons.d")));
    // The table's name comes from the file's; a picture of that name would be defined twice.
    writePng(scratch.path("icons_images.png"), SmallWidth, SmallHeight, smallPixels(), PngKind::Rgba8);
    // From icons.h comes the table name icons_images, the very name icons_images.png would give
    // its array.
    EXPECT_EQ(image({"-o", scratch.path("icons.h"), scratch.path("logo.png"), scratch.path("icons_images.png")}).status, 2);
}

TEST_F(PictureBuildTest, DepfileNamesEveryOutputAndPictureAsMakeReadsThem)
{
    // Make is the judge of the escaping: with a name misread, it finds no such file and
    // stops with status 2; read right, the output is up to date (0) until the picture changes (1).
    const std::string odd = scratch.path("my pic#1$:x.png");
    // The space, #, $ and colon in this name each mean something to make, so a single picture
    // tries all the escapes.
    writePng(odd, SmallWidth, SmallHeight, smallPixels(), PngKind::Rgba8);
    writePng(scratch.path("logo.png"), Width, Height, testPixels(), PngKind::Rgb8);
    // The first run has one picture and two outputs, the header and its preview; the second has
    // two pictures and one output. Between them the depfiles cover several names on either side of
    // the colon.
    ASSERT_EQ(image({"--depfile", scratch.path("all.d"), "--preview", scratch.path("seen.png"), "-o", scratch.path("one.h"), odd}).status, 0);
    ASSERT_EQ(image({"--depfile", scratch.path("both.d"), "-o", scratch.path("both.h"), odd, scratch.path("logo.png")}).status, 0);
    const std::vector<std::string> outputs = {scratch.path("one.h"), scratch.path("seen.png"), scratch.path("both.h")};
    // make -q calls a target with nothing to run up to date whatever its prerequisites: give it a recipe.
    writeFile(scratch.path("Makefile"), "include all.d both.d\n" + outputs[0] + " " + outputs[1] + " " + outputs[2] +
                                            ":\n\t@echo remade\n");
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        const CommandOutcome upToDate = run({"make", "-C", scratch.root(), "-q", output});
        EXPECT_EQ(upToDate.status, 0) << upToDate.err;
    }
    // Each of the three outputs depends on the odd picture, so this one edit must make them all
    // out of date.
    touchJustAfter(odd, outputs);
    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        EXPECT_EQ(run({"make", "-C", scratch.root(), "-q", output}).status, 1);
    }
    // The exact text also pins what make -q did not show: that logo.png is listed, and in
    // command-line order. Only the file name is written escaped here, so the scratch folder's own
    // path must hold no character that needs it.
    EXPECT_EQ(readFile(scratch.path("both.d")), scratch.path("both.h") + ": " + scratch.path("my\\ pic\\#1$$\\:x.png") + " " +
                                                    scratch.path("logo.png") + "\n");
}

TEST_F(PictureBuildTest, ADepfileThatWouldTakeTheOutputsOrPicturesPlaceIsRefusedBeforeAnythingIsWritten)
{
    writeTwoPictures(scratch);
    const std::string logo = scratch.path("logo.png"), output = scratch.path("logo.h");
    struct Case { std::vector<std::string> arguments; std::string reason; };
    const Case cases[] = {
        {{"--depfile", scratch.path("logo.d"), logo}, "give -o"},
        {{"--depfile", logo, "-o", output, logo}, "would be lost"},
        {{"--depfile", output, "-o", output, logo}, "is the output"},
        {{"--depfile", scratch.path("seen.png"), "--preview", scratch.path("seen.png"), "-o", output, logo}, "is the preview"},
    };
    // Read before the first run, because in the second case the depfile names the picture itself,
    // and writing it would replace these bytes.
    const std::string picture = readFile(logo);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const CommandOutcome outcome = image(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        // No case may leave logo.h behind, which shows that the refusal comes before the output is
        // written and also gives the next case a clean start.
        EXPECT_FALSE(fileExists(output));
        EXPECT_EQ(readFile(logo), picture);
    }
}

TEST_F(PictureBuildTest, AMakefileOnTheDepfilesRemakesOnlyTheChangedPicturesOutput)
{
    writeTwoPictures(scratch);
    // No rule names a picture: only the depfiles tell make what each output is made of.
    writeFile(scratch.path("Makefile"), "OUTPUTS := out/logo.h out/arrow-up.h\n"
                                        "all: $(OUTPUTS)\n"
                                        "$(OUTPUTS):\n"
                                        "\t@mkdir -p out\n"
                                        "\t" QUORVEL_IMAGE_BINARY " --depfile $@.d -o $@ $(notdir $(basename $@)).png\n"
                                        "-include $(OUTPUTS:=.d)\n");
    // On this first run no depfile exists: -include passes over that, and both outputs are made
    // because they are missing. Each run leaves its rule in $@.d, out/logo.h.d for the logo, which
    // the next make reads.
    ASSERT_EQ(run({"make", "-C", scratch.root()}).status, 0);
    const ino_t logo = inodeOf(scratch.path("out/logo.h")), arrow = inodeOf(scratch.path("out/arrow-up.h"));
    // Both outputs are passed so that arrow-up.png becomes newer than logo.h as well. If logo.h
    // then stays, it is because its depfile does not name the arrow, not because of the times.
    touchJustAfter(scratch.path("arrow-up.png"), {scratch.path("out/logo.h"), scratch.path("out/arrow-up.h")});
    const CommandOutcome again = run({"make", "-C", scratch.root()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(inodeOf(scratch.path("out/logo.h")), logo);
    EXPECT_NE(inodeOf(scratch.path("out/arrow-up.h")), arrow);
}

TEST_F(PictureBuildTest, TheCMakeModuleRemakesOnlyTheChangedPicturesOutput)
{
    writeTwoPictures(scratch);
    writeFile(scratch.path("CMakeLists.txt"), "cmake_minimum_required(VERSION 3.20)\n"
                                              "project(show_pixels C)\n"
                                              "find_package(quorvel REQUIRED)\n"
                                              "add_executable(each show_each.c)\n"
                                              "quorvel_add_images(TARGET each PICTURES logo.png arrow-up.png)\n"
                                              "add_executable(together show_together.c)\n"
                                              "quorvel_add_images(TARGET together PICTURES logo.png arrow-up.png FORMAT bytes\n"
                                              "  OPTIONS --swap OUTPUT icons.h FOLDER pictures)\n");
    // These are C expressions for the last pixel, built from the size macros in each header: 7 * 5
    // - 1 = 34 for the logo.
    const std::string lastLogo = "logo[logo_WIDTH * logo_HEIGHT - 1]", lastArrow = "arrow_up[arrow_up_WIDTH * arrow_up_HEIGHT - 1]";
    writeFile(scratch.path("show_each.c"), "#include \"logo.h\"\n#include \"arrow-up.h\"\n#include <stdio.h>\n"
                                           "int main(void) {\n"
                                           "    printf(\"7 5 %04x\\n2 3 %04x\\n\", " + lastLogo + ", " + lastArrow + ");\n"
                                           "    return 0;\n}\n");
    // --swap: each word's low byte first.
    writeFile(scratch.path("show_together.c"), "#include \"icons.h\"\n#include <stdio.h>\n"
                                               "int main(void) {\n"
                                               "    const quorvel_image_bytes *arrow = icons_images_find(\"arrow_up\");\n"
                                               "    printf(\"%02x%02x\\n\", arrow->bytes[11], arrow->bytes[10]);\n"
                                               "    return 0;\n}\n");
    // Each generator gets its own build folder over the same sources, so neither finds outputs the
    // other made.
    struct Case { std::string generator; std::string folder; };
    const Case cases[] = {{"Unix Makefiles", "make"}, {"Ninja", "ninja"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generator);
        const std::string build = scratch.path(c.folder);
        // Pictures from before the build, whatever the last case's edit left.
        const timespec before = {modifiedTime(scratch.path("CMakeLists.txt")).tv_sec - 3600, 0};
        // An hour older than CMakeLists.txt, the pictures are older than anything the coming build
        // makes. The edit further down is then the only reason for a remake.
        for (const char* picture : {"logo.png", "arrow-up.png"})
            setModifiedTime(scratch.path(picture), before);
        // quorvel_DIR leads find_package straight to the package's folder, so nothing has to be
        // installed first.
        const CommandOutcome configured = run({"cmake", "-S", scratch.root(), "-B", build, "-G", c.generator,
                                               "-Dquorvel_DIR=" QUORVEL_PACKAGE_FOLDER});
        ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
        const CommandOutcome built = run({"cmake", "--build", build});
        ASSERT_EQ(built.status, 0) << built.out << built.err;
        EXPECT_EQ(run({build + "/each"}).out, expectedLastPixels());
        // The arrow's last pixel is number 5, held in bytes 10 and 11. With the low byte first,
        // the program prints byte 11 before byte 10 to give the word in its usual order.
        EXPECT_EQ(run({build + "/together"}).out, hex4(wordsOf(smallPixels()).back()) + "\n");

        const std::string logo = build + "/quorvel_images/each/logo.h", arrow = build + "/quorvel_images/each/arrow-up.h";
        // The inodes are taken after the first build and before the edit, as the state the second
        // build is measured against.
        const ino_t logoInode = inodeOf(logo), arrowInode = inodeOf(arrow), togetherInode = inodeOf(build + "/pictures/icons.h");
        touchJustAfter(scratch.path("logo.png"), {logo, arrow, build + "/pictures/icons.h"});
        const CommandOutcome rebuilt = run({"cmake", "--build", build});
        ASSERT_EQ(rebuilt.status, 0) << rebuilt.out << rebuilt.err;
        EXPECT_NE(inodeOf(logo), logoInode);
        EXPECT_EQ(inodeOf(arrow), arrowInode);
        // The shared header holds both pictures, so a change to the logo alone must remake it,
        // while the arrow's own header keeps its inode.
        EXPECT_NE(inodeOf(build + "/pictures/icons.h"), togetherInode);
    }
}
