// Where quorvel-image's outputs land, run as a process: devices, FIFOs and open files
// written straight into, a symlink's target replaced, an output or preview that would
// destroy one of the run's files refused before anything is written, a replaced file's
// mode kept, the folder of -o DIR/ made, and no temporary file left by a signal. The words
// expected come from the test picture's own pixels.
#include "picture_run.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

// After gtest: the X headers it brings define None and Bool.
#include "x_session.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

// The test picture's words as --format raw writes them, high byte first.
std::string rawWords()
{
    // A word such as 0x07E0 becomes the two bytes 07 and E0. The result may hold zero bytes, so it
    // is compared as a std::string with its length and not as a C string.
    std::string raw;
    for (std::uint16_t word : wordsOf(testPixels()))
        raw += {static_cast<char>(word >> 8), static_cast<char>(word & 0xFF)};
    return raw;
}

// Sorting lets a folder's listing be compared with a literal list, whatever order the names come
// in.
std::vector<std::string> sortedFilesIn(const std::string& folder)
{
    std::vector<std::string> names = filesIn(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// The name's prefix is how both tests know a temporary file: one checks that none is left, the
// signal tests also wait for one to appear. If the program's prefix changes, this must change with
// it, or the first check passes without testing anything.
bool holdsTemporaryFile(const std::string& folder)
{
    const std::vector<std::string> names = filesIn(folder);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with(".quorvel-image-"); });
}

std::string linkTarget(const std::string& link)
{
    char target[4096];
    // readlink adds no terminator, so the string is built from the returned length. A missing path
    // or one that is no symlink gives -1 and thus an empty string, which matches none of the
    // expected targets.
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length < 0 ? "" : std::string(target, static_cast<std::size_t>(length));
}

mode_t typeOf(const std::string& path)
{
    // Zeroed first, so that a path lstat cannot find yields 0, which equals no file type. lstat
    // looks at the link itself, so a kept symlink reports S_IFLNK and not its target's type.
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & S_IFMT;
}

mode_t permissionsOf(const std::string& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    return status.st_mode & 07777;
}

// Everything a FIFO holds once its writer has gone.
std::string drained(int reader)
{
    std::string bytes;
    // The loop ends on 0, when no writer is left, and on -1. With a non-blocking reader an empty
    // FIFO whose writer is still open also gives -1, so call this after the command has finished
    // or the bytes may be cut short.
    char block[4096];
    for (ssize_t count; (count = read(reader, block, sizeof block)) > 0;)
        bytes.append(block, static_cast<std::size_t>(count));
    return bytes;
}

// The picture every case converts, as in.png.
void writeTestPicture(const ScratchFolder& scratch)
{
    writePng(scratch.path("in.png"), Width, Height, testPixels(), PngKind::Rgb8);
}

}  // namespace

// A table drives the test: prepare sets up the folder and returns the arguments, the command runs,
// then its exit status, the case's own check and the rules common to the whole table are tested. A
// new case needs just a new row.
TEST(PictureOutputTest, EachKindOfDestination)
{
    const std::string raw = rawWords();
    // Set in the FIFO case's prepare and read in its check. The lambdas capture it by reference,
    // so it has to live outside them.
    int fifoReader = -1;
    // Each case in a folder of its own holding in.png.
    struct Case {
        const char* what;
        // Makes what the case needs beside in.png; the command's arguments.
        std::function<std::vector<std::string>(const ScratchFolder&)> prepare;
        // 0 when everything is written, 2 when the run is refused before writing, 1 when one of
        // the pictures cannot be read but the others are still converted.
        int status;
        std::function<void(const ScratchFolder&, const CommandOutcome&)> check;
    };
    const Case cases[] = {
        {"a character device is written into and stays a device",
         [&](const ScratchFolder& scratch) {
             // Device 1, 3 is Linux's null device. Making one in the scratch folder means that a
             // program which replaced it would harm this node and not the system's /dev/null.
             EXPECT_EQ(mknod(scratch.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "needs root";
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("null"), scratch.path("in.png")};
         },
         0,
         [&](const ScratchFolder& scratch, const CommandOutcome&) {
             // A finished file renamed over the device would show up here as S_IFREG.
             EXPECT_EQ(typeOf(scratch.path("null")), static_cast<mode_t>(S_IFCHR));
             EXPECT_EQ(sortedFilesIn(scratch.root()), (std::vector<std::string>{"in.png", "null"}));
         }},
        {"a FIFO is written into and stays a FIFO",
         [&](const ScratchFolder& scratch) {
             EXPECT_EQ(mkfifo(scratch.path("fifo").c_str(), 0644), 0);
             // The read end is opened before the command starts, so the command's open for writing
             // does not block. O_NONBLOCK lets this open return with no writer yet, and O_CLOEXEC
             // keeps the child from inheriting the reader. Nothing reads during the run, so the
             // words have to fit in the pipe's buffer.
             fifoReader = open(scratch.path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("fifo"), scratch.path("in.png")};
         },
         0,
         [&](const ScratchFolder& scratch, const CommandOutcome&) {
             EXPECT_EQ(drained(fifoReader), raw);
             // Closed after draining, since bytes still in a FIFO are lost once its last open end
             // goes.
             close(fifoReader);
             EXPECT_EQ(typeOf(scratch.path("fifo")), static_cast<mode_t>(S_IFIFO));
         }},
        {"a link to an open file, as /dev/stdout is, writes into that file",
         [&](const ScratchFolder& scratch) {
             // /proc/self is resolved by the process that opens it, so the link leads to the
             // command's own standard output, which the harness captures, and not to the test's.
             EXPECT_EQ(symlink("/proc/self/fd/1", scratch.path("stdout").c_str()), 0);
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("stdout"), scratch.path("in.png")};
         },
         0,
         [&](const ScratchFolder& scratch, const CommandOutcome& result) {
             EXPECT_EQ(result.out, raw);
             EXPECT_EQ(linkTarget(scratch.path("stdout")), "/proc/self/fd/1");
         }},
        {"/dev/fd/1 writes into standard output",
         [&](const ScratchFolder& scratch) { return std::vector<std::string>{"--format", "raw", "-o", "/dev/fd/1", scratch.path("in.png")}; },
         0,
         [&](const ScratchFolder&, const CommandOutcome& result) { EXPECT_EQ(result.out, raw); }},
        {"a symlink's target in another folder is replaced there and the link kept",
         [&](const ScratchFolder& scratch) {
             mkdir(scratch.path("other").c_str(), 0755);
             writeFile(scratch.path("other/target.raw"), "from before\n");
             // A relative target counts from the link's folder, not from the working directory.
             // The program has to resolve it that way to find other/target.raw.
             EXPECT_EQ(symlink("other/target.raw", scratch.path("link.raw").c_str()), 0);
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("link.raw"), scratch.path("in.png")};
         },
         0,
         [&](const ScratchFolder& scratch, const CommandOutcome&) {
             EXPECT_EQ(linkTarget(scratch.path("link.raw")), "other/target.raw");
             EXPECT_EQ(readFile(scratch.path("other/target.raw")), raw);
             // Also shows that no temporary file stays beside the target, in the folder where the
             // replacement happens.
             EXPECT_EQ(sortedFilesIn(scratch.path("other")), std::vector<std::string>{"target.raw"});
         }},
        {"a symlink to no file yet makes its target",
         [&](const ScratchFolder& scratch) {
             mkdir(scratch.path("other").c_str(), 0755);
             // symlink does not need its target to exist, so the link dangles until the command
             // makes other/made.raw.
             EXPECT_EQ(symlink("other/made.raw", scratch.path("link.raw").c_str()), 0);
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("link.raw"), scratch.path("in.png")};
         },
         0,
         [&](const ScratchFolder& scratch, const CommandOutcome&) {
             EXPECT_EQ(typeOf(scratch.path("link.raw")), static_cast<mode_t>(S_IFLNK));
             EXPECT_EQ(readFile(scratch.path("other/made.raw")), raw);
         }},
        {"a replaced file keeps its mode; a hard link to it keeps the old contents",
         [&](const ScratchFolder& scratch) {
             writeFile(scratch.path("private.raw"), "from before\n");
             // 0600 is narrower than the 0644 a new file gets under the usual umask, so a mode
             // that was not carried over shows.
             chmod(scratch.path("private.raw").c_str(), 0600);
             EXPECT_EQ(link(scratch.path("private.raw").c_str(), scratch.path("alias.raw").c_str()), 0);
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("private.raw"), scratch.path("in.png")};
         },
         0,
         [&](const ScratchFolder& scratch, const CommandOutcome&) {
             EXPECT_EQ(readFile(scratch.path("private.raw")), raw);
             EXPECT_EQ(permissionsOf(scratch.path("private.raw")), 0600u);
             // Both names began as one inode. Writing in place would have changed the alias too,
             // so the old text here proves that a new file took over the name private.raw.
             EXPECT_EQ(readFile(scratch.path("alias.raw")), "from before\n");
         }},
        {"the output is the picture",
         [&](const ScratchFolder& scratch) { return std::vector<std::string>{"-o", scratch.path("in.png"), scratch.path("in.png")}; },
         2,
         [&](const ScratchFolder& scratch, const CommandOutcome& result) {
             EXPECT_NE(result.err.find("the output " + scratch.path("in.png") + " is the picture " + scratch.path("in.png")), std::string::npos) << result.err;
         }},
        {"the output is a hard link to the picture",
         [&](const ScratchFolder& scratch) {
             // The two names differ and neither is a symlink, so comparing or resolving paths
             // cannot tell that they are one file; the device and inode numbers can.
             EXPECT_EQ(link(scratch.path("in.png").c_str(), scratch.path("alias.h").c_str()), 0);
             return std::vector<std::string>{"-o", scratch.path("alias.h"), scratch.path("in.png")};
         },
         2, [](const ScratchFolder&, const CommandOutcome&) {}},
        {"the output is a symlink to the picture",
         [&](const ScratchFolder& scratch) {
             EXPECT_EQ(symlink("in.png", scratch.path("link.h").c_str()), 0);
             return std::vector<std::string>{"-o", scratch.path("link.h"), scratch.path("in.png")};
         },
         2, [](const ScratchFolder&, const CommandOutcome&) {}},
        {"an output in DIR/ is another picture of the run, by a hard link",
         [&](const ScratchFolder& scratch) {
             writePng(scratch.path("icon.png"), Width, Height, testPixels(), PngKind::Rgb8);
             mkdir(scratch.path("other").c_str(), 0755);
             // in.h is the name the output for in.png gets in other/, and here it shares its inode
             // with icon.png, the run's other picture.
             EXPECT_EQ(link(scratch.path("icon.png").c_str(), scratch.path("other/in.h").c_str()), 0);
             return std::vector<std::string>{"-o", scratch.path("other/"), scratch.path("icon.png"), scratch.path("in.png")};
         },
         2,
         [&](const ScratchFolder& scratch, const CommandOutcome& result) {
             // Both pictures were written from the same pixels, so in.png serves as the reference
             // for an untouched icon.png.
             EXPECT_EQ(readFile(scratch.path("icon.png")), readFile(scratch.path("in.png")));
             // icon.png comes first in the arguments, so checking the pictures one by one while
             // converting would have left icon.h behind before the clash in in.h was met.
             EXPECT_FALSE(fileExists(scratch.path("other/icon.h"))) << "nothing is written, not even the other outputs";
             EXPECT_NE(result.err.find("is the picture " + scratch.path("icon.png")), std::string::npos) << result.err;
         }},
        {"the preview is the picture",
         [&](const ScratchFolder& scratch) { return std::vector<std::string>{"--preview", scratch.path("in.png"), "-o", scratch.path("out.h"), scratch.path("in.png")}; },
         2,
         [&](const ScratchFolder& scratch, const CommandOutcome&) { EXPECT_FALSE(fileExists(scratch.path("out.h"))); }},
        {"the preview is the output, not there yet, under another spelling",
         [&](const ScratchFolder& scratch) { return std::vector<std::string>{"-o", scratch.path("same.png"), "--preview", scratch.root() + "/./same.png", scratch.path("in.png")}; },
         2,
         [&](const ScratchFolder& scratch, const CommandOutcome& result) {
             // With neither path there yet, no inode can be compared, so the run has to see from
             // the paths alone that the folder's /./same.png and /same.png are one place.
             EXPECT_FALSE(fileExists(scratch.path("same.png")));
             EXPECT_NE(result.err.find("is the output"), std::string::npos) << result.err;
         }},
        {"the preview is the output, there from before",
         [&](const ScratchFolder& scratch) {
             writeFile(scratch.path("same.png"), "from before\n");
             return std::vector<std::string>{"-o", scratch.path("same.png"), "--preview", scratch.path("same.png"), scratch.path("in.png")};
         },
         2,
         [&](const ScratchFolder& scratch, const CommandOutcome&) { EXPECT_EQ(readFile(scratch.path("same.png")), "from before\n"); }},
        {"the folder of -o DIR/ is made, and the file keeps the picture's name with its dash",
         [&](const ScratchFolder& scratch) {
             writePng(scratch.path("icon-01.png"), Width, Height, testPixels(), PngKind::Rgb8);
             // Neither new nor deeper exists, so the command has to make both levels.
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("new/deeper/"), scratch.path("icon-01.png")};
         },
         0,
         [&](const ScratchFolder& scratch, const CommandOutcome&) {
             EXPECT_EQ(sortedFilesIn(scratch.path("new/deeper")), std::vector<std::string>{"icon-01.raw"});
             EXPECT_EQ(readFile(scratch.path("new/deeper/icon-01.raw")), raw);
         }},
        {"a broken picture in a new folder is reported as itself",
         [&](const ScratchFolder& scratch) {
             writeFile(scratch.path("broken.png"), "hello, not a picture\n");
             // The broken picture goes first, so that in.png is converted after a failure and not
             // before it.
             return std::vector<std::string>{"--format", "raw", "-o", scratch.path("fresh/"), scratch.path("broken.png"), scratch.path("in.png")};
         },
         1,
         [&](const ScratchFolder& scratch, const CommandOutcome& result) {
             EXPECT_TRUE(result.err.starts_with("quorvel-image: " + scratch.path("broken.png") + ": is not a picture")) << result.err;
             // One line of error and no more: the new folder must not bring a second message.
             EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
             EXPECT_EQ(readFile(scratch.path("fresh/in.raw")), raw);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        writeTestPicture(scratch);
        const std::string pictureBefore = readFile(scratch.path("in.png"));
        const CommandOutcome result = image(c.prepare(scratch));
        // A mismatch does not stop the case, so check still runs and the FIFO case still closes
        // its reader.
        EXPECT_EQ(result.status, c.status) << result.err;
        c.check(scratch, result);
        EXPECT_EQ(readFile(scratch.path("in.png")), pictureBefore) << "the picture is never written over";
        // The last three folders exist just in the cases that make them, so filesIn is also called
        // on folders that are not there.
        for (const std::string& folder : {scratch.root(), scratch.path("other"), scratch.path("new/deeper"), scratch.path("fresh")})
            EXPECT_FALSE(holdsTemporaryFile(folder)) << folder;
    }
}

namespace {

// The program started with the output `out.raw` under way and its preview a FIFO nobody
// reads yet, so it waits there with the output's temporary file made.
std::vector<std::string> waitingOnPreview(const ScratchFolder& scratch, std::vector<std::string> before)
{
    mkfifo(scratch.path("preview.png").c_str(), 0644);
    // What is in before goes ahead of the program's path, so a wrapper such as prlimit or a shell
    // can set up the process and then start it.
    before.insert(before.end(), {QUORVEL_IMAGE_BINARY, "--format", "raw", "-o", scratch.path("out.raw"), "--preview",
                                 scratch.path("preview.png"), scratch.path("in.png")});
    return before;
}

}  // namespace

TEST(PictureSignalTest, ASignalThatEndsTheRunLeavesNoTemporaryFile)
{
    for (int signal : {SIGUSR1, SIGALRM, SIGABRT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchFolder scratch;
        writeTestPicture(scratch);
        // No core file from SIGABRT in the test's folder.
        RunningCommand command(waitingOnPreview(scratch, {"prlimit", "--core=0"}), environmentWith({}));
        // Without this wait the signal could arrive before the temporary file exists, and the test
        // would pass having shown nothing.
        ASSERT_TRUE(command.pumpUntil([&] { return holdsTemporaryFile(scratch.root()); }, std::chrono::seconds(30)));
        // prlimit replaces itself with the program by exec, so this pid is the program's own.
        kill(command.pid(), signal);
        // The shell's convention for death by signal: SIGTERM is 15, so 143 is expected.
        EXPECT_EQ(command.finish().status, 128 + signal);
        // preview.png is the FIFO made by the test. Neither out.raw nor its temporary file may be
        // there.
        EXPECT_EQ(sortedFilesIn(scratch.root()), (std::vector<std::string>{"in.png", "preview.png"}));
    }
}

TEST(PictureSignalTest, AHangupIgnoredByWhoStartedTheRunStaysIgnored)
{
    ScratchFolder scratch;
    writeTestPicture(scratch);
    // As nohup does: SIGHUP ignored, then the program started.
    RunningCommand command(waitingOnPreview(scratch, {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\""}), environmentWith({}));
    ASSERT_TRUE(command.pumpUntil([&] { return holdsTemporaryFile(scratch.root()); }, std::chrono::seconds(30)));
    // An ignored signal stays ignored across exec, and exec keeps the pid, so this reaches the
    // program with the shell's trap still in force.
    kill(command.pid(), SIGHUP);
    // Had the hangup been caught, it is pending by now and ends the program before it writes.
    const int reader = open(scratch.path("preview.png").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The reader stays open until the program has ended; closing it earlier would break the pipe
    // under the preview being written. Draining comes afterwards, so the preview has to fit in the
    // pipe's buffer.
    const CommandOutcome result = command.finish();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(drained(reader).starts_with("\x89PNG\r\n\x1a\n"));
    close(reader);
    // The output that was under way when the hangup came is finished and under its final name.
    EXPECT_EQ(readFile(scratch.path("out.raw")), rawWords());
}
