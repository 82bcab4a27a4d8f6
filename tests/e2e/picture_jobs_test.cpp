// Runs of many pictures on several workers: each output byte for byte what one worker
// writes and what the pictures' own pixels give, the messages in command-line order however
// the workers finish, a refused picture stopping none of the others, and no temporary file
// left by a signal while several workers each hold one.
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

// After gtest: the X headers it brings define None and Bool.
#include "x_session.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int PictureCount = 40;

std::string pictureName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "p%02d", index);
    return name;
}

// Picture `index`'s pixels, each picture its own; the first one large, so that the workers
// given the later ones finish before it.
struct NumberedPicture {
    std::uint32_t width, height;
    std::vector<std::uint8_t> rgba;
};

NumberedPicture numberedPicture(int index)
{
    const std::uint32_t side = index == 0 ? 1200 : 3 + static_cast<std::uint32_t>(index % 5);
    NumberedPicture picture{side, side + 1, {}};
    for (std::uint32_t pixel = 0; pixel < picture.width * picture.height; ++pixel)
        picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(index * 6), static_cast<std::uint8_t>(pixel * 37),
                                                 static_cast<std::uint8_t>(255 - pixel), 255});
    return picture;
}

std::string rawWordsOf(const std::vector<std::uint8_t>& rgba)
{
    std::string raw;
    for (std::uint16_t word : wordsOf(rgba))
        raw += {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
    return raw;
}

// The pictures refused, each for a reason of its own, so their messages tell them apart.
constexpr int NotAPicture = 7, Missing = 20, Truncated = 33;

// Writes the 40 pictures; their paths in command-line order.
std::vector<std::string> writePictures(const ScratchFolder& scratch, bool withRefused)
{
    std::vector<std::string> paths;
    for (int index = 0; index < PictureCount; ++index) {
        const std::string path = scratch.path(pictureName(index) + ".png");
        paths.push_back(path);
        const NumberedPicture picture = numberedPicture(index);
        if (withRefused && index == Missing)
            continue;
        if (withRefused && index == NotAPicture) {
            writeFile(path, "not a picture\n");
            continue;
        }
        writePng(path, picture.width, picture.height, picture.rgba, PngKind::Rgba8);
        if (withRefused && index == Truncated)
            writeFile(path, readFile(path).substr(0, 60));
    }
    return paths;
}

std::vector<std::string> withArguments(std::vector<std::string> arguments, const std::vector<std::string>& pictures)
{
    arguments.insert(arguments.end(), pictures.begin(), pictures.end());
    return arguments;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Each line names the picture it is about, in this order.
void expectLinesAbout(const std::string& err, const std::vector<std::string>& about)
{
    const std::vector<std::string> lines = linesOf(err);
    ASSERT_EQ(lines.size(), about.size()) << err;
    for (std::size_t line = 0; line < lines.size(); ++line)
        EXPECT_NE(lines[line].find(about[line]), std::string::npos) << lines[line];
}

}  // namespace

TEST(PictureJobsTest, EachPictureIntoItsOwnComesOutAsWithOneWorker)
{
    ScratchFolder scratch;
    const std::vector<std::string> pictures = writePictures(scratch, true);
    const CommandOutcome alone = image(withArguments({"--jobs", "1", "--format", "raw", "-o", scratch.path("alone/")}, pictures));
    EXPECT_EQ(alone.status, 1) << alone.err;
    const std::vector<std::string> refusedInOrder = {pictureName(NotAPicture) + ".png: is not a picture",
                                                     pictureName(Missing) + ".png: cannot be opened",
                                                     pictureName(Truncated) + ".png"};
    expectLinesAbout(alone.err, refusedInOrder);
    for (const char* workers : {"8", "3"}) {
        SCOPED_TRACE(std::string("--jobs ") + workers);
        const std::string folder = scratch.path(std::string("jobs") + workers + "/");
        const CommandOutcome result = image(withArguments({"--jobs", workers, "--format", "raw", "-o", folder}, pictures));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, alone.err);
        std::vector<std::string> names = filesIn(folder);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names.size(), static_cast<std::size_t>(PictureCount - 3));
        for (int index = 0; index < PictureCount; ++index) {
            const std::string name = pictureName(index) + ".raw";
            if (index == NotAPicture || index == Missing || index == Truncated) {
                EXPECT_FALSE(fileExists(folder + name)) << name;
                continue;
            }
            EXPECT_EQ(readFile(folder + name), rawWordsOf(numberedPicture(index).rgba)) << name;
            EXPECT_EQ(readFile(folder + name), readFile(scratch.path("alone/" + name))) << name;
        }
    }
}

TEST(PictureJobsTest, SeveralPicturesIntoOneFileKeepTheirOrder)
{
    ScratchFolder scratch;
    const std::vector<std::string> pictures = writePictures(scratch, false);
    mkdir(scratch.path("alone").c_str(), 0755);
    const CommandOutcome alone = image(withArguments({"--jobs", "1", "-o", scratch.path("alone/all.h")}, pictures));
    ASSERT_EQ(alone.status, 0) << alone.err;
    const CommandOutcome many = image(withArguments({"--jobs", "8", "-o", scratch.path("all.h")}, pictures));
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.err, alone.err);
    const std::string text = readFile(scratch.path("all.h"));
    EXPECT_EQ(text, readFile(scratch.path("alone/all.h")));
    // Each picture's array after the one before it on the command line.
    std::size_t previous = 0;
    for (int index = 0; index < PictureCount; ++index) {
        const std::size_t at = text.find(pictureName(index) + "[");
        ASSERT_NE(at, std::string::npos) << pictureName(index);
        EXPECT_GT(at, previous) << pictureName(index);
        previous = at;
    }
}

TEST(PictureJobsTest, RefusedPicturesForOneFileAreToldInOrderAndNoFileWritten)
{
    ScratchFolder scratch;
    const std::vector<std::string> pictures = writePictures(scratch, true);
    const CommandOutcome result = image(withArguments({"--jobs", "8", "-o", scratch.path("all.h")}, pictures));
    EXPECT_EQ(result.status, 1);
    // The large first picture's warning, given last, still comes first.
    expectLinesAbout(result.err, {pictureName(0) + ".png: the array", pictureName(NotAPicture) + ".png: is not a picture", pictureName(Missing) + ".png: cannot be opened",
                                  pictureName(Truncated) + ".png", "all.h: not written"});
    EXPECT_FALSE(fileExists(scratch.path("all.h")));
    EXPECT_EQ(filesIn(scratch.root()).size(), static_cast<std::size_t>(PictureCount - 1));
}

namespace {

bool holdsTemporaryFiles(const std::string& folder, std::size_t count)
{
    const std::vector<std::string> names = filesIn(folder);
    return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [](const std::string& name) {
               return name.starts_with(".quorvel-image-");
           })) >= count;
}

}  // namespace

TEST(PictureJobsSignalTest, ASignalWhileSeveralWorkersWriteLeavesNoTemporaryFile)
{
    constexpr int Workers = 3;
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR2}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchFolder scratch;
        // Pictures as FIFOs nobody writes: each worker has made its output's temporary file
        // and waits there, opening its picture.
        std::vector<std::string> arguments = {QUORVEL_IMAGE_BINARY, "--jobs", std::to_string(Workers), "--format", "raw",
                                              "-o", scratch.path("out/")};
        for (int index = 0; index < 2 * Workers; ++index) {
            const std::string fifo = scratch.path(pictureName(index) + ".png");
            ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
            arguments.push_back(fifo);
        }
        RunningCommand command(arguments, environmentWith({}));
        ASSERT_TRUE(command.pumpUntil([&] { return holdsTemporaryFiles(scratch.path("out"), Workers); }, std::chrono::seconds(30)));
        kill(command.pid(), signal);
        EXPECT_EQ(command.finish().status, 128 + signal);
        EXPECT_EQ(filesIn(scratch.path("out")), std::vector<std::string>{});
    }
}
