// The clipboard as other programs see it: a small owner program serves texts through the
// program's platform layer on a private X server, while separate clients read, list,
// refuse, abandon, steal and save them; after the owner ends, a clipboard manager or the
// detached keeper must still hold the text. Also the link opener, against a fake xdg-open.
#include <gtest/gtest.h>   // before Xlib, whose None macro would break it

#include "clipboard_client.h"
#include "standard_error_capture.h"
#include "x_session.h"

#include "platform/platform.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path OwnerProgram = QUORVEL_CLIPBOARD_OWNER;

struct Encoded {
    std::string utf8;
    std::string latin1;   // what the STRING target must give
};

// Over 4 MiB, far above the largest request the server takes, so it must go in INCR
// chunks; numbered lines make a lost, repeated or reordered chunk show.
Encoded largeText()
{
    Encoded text;
    for (int line = 0; text.utf8.size() < (4u << 20); ++line) {
        const std::string number = std::to_string(line);
        text.utf8 += number + " Grüße → #FF00FF & mail@example.org\n";
        text.latin1 += number + " Gr\xFC\xDF" "e ? #FF00FF & mail@example.org\n";
    }
    return text;
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

fs::path executableOf(pid_t pid)
{
    std::error_code ignored;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored);
}

struct ChildProcess {
    pid_t pid = 0;
    char state = '?';
    fs::path executable;   // empty once it has become a zombie
};

// This process's children as /proc shows them, zombies included.
std::vector<ChildProcess> childProcesses()
{
    std::vector<ChildProcess> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = readFile(entry.path() / "stat");
        const std::size_t afterName = stat.rfind(')');
        if (afterName == std::string::npos)
            continue;
        char state = '?';
        int parent = 0;
        if (std::sscanf(stat.c_str() + afterName + 1, " %c %d", &state, &parent) != 2 || parent != getpid())
            continue;
        children.push_back({std::stoi(name), state, executableOf(std::stoi(name))});
    }
    return children;
}

bool hasZombieChild()
{
    for (const ChildProcess& child : childProcesses()) {
        if (child.state == 'Z')
            return true;
    }
    return false;
}

std::vector<std::string> openDescriptorTargets(pid_t pid)
{
    std::vector<std::string> targets;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored))
        targets.push_back(fs::read_symlink(entry.path(), ignored).string());
    return targets;
}

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startXServer(server));
        std::string pattern = (fs::temp_directory_path() / "quorvel-clipboard-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
    }

    void TearDown() override
    {
        for (pid_t owner : owners)
            endProcess(owner);
        stopXServer(server);
        for (std::size_t owner = 0; owner < owners.size(); ++owner)
            EXPECT_EQ(fileText(errorFileOf(owner)).find("X error"), std::string::npos)
                << "owner " << owner << " met an X error its clipboard code did not expect: "
                << fileText(errorFileOf(owner));
        fs::remove_all(directory);
    }

    fs::path errorFileOf(std::size_t owner) const { return directory / ("errors-" + std::to_string(owner)); }

    // Starts an owner program serving `text` and waits until it holds the clipboard;
    // `launcher` goes before it on the command line (e.g. prlimit and its limits).
    pid_t startOwner(const std::string& text, std::vector<std::string> launcher = {})
    {
        const fs::path file = directory / ("text-" + std::to_string(owners.size()));
        std::ofstream(file, std::ios::binary) << text;
        ClipboardClient probe(server.displayName);
        const Window before = probe.clipboardOwner();
        pid_t owner = -1;
        {
            const StandardErrorCapture capture(errorFileOf(owners.size()));
            launcher.insert(launcher.end(), {OwnerProgram, file});
            owner = startProgram(server, launcher);
        }
        owners.push_back(owner);
        EXPECT_TRUE(waitUntil(
            [&] {
                const Window now = probe.clipboardOwner();
                return now != None && now != before;
            },
            10s))
            << "the owner never took the clipboard";
        return owner;
    }

    XServer server;
    fs::path directory;
    std::vector<pid_t> owners;
};

TEST_F(ClipboardTest, ServesTextsExactly)
{
    const std::string texts[] = {
        "255,255,255",
        "TFT_RGBToColor16bit(0,0,255)",
        "Grüße aus Köln: 25 °C → 16bW ✓ €",
        "mail@example.org & friends",
        "",
    };
    ClipboardClient client(server.displayName);
    for (const std::string& text : texts) {
        SCOPED_TRACE("text \"" + text + "\"");
        const pid_t owner = startOwner(text);
        EXPECT_EQ(client.readText(), text);
        const SelectionReply asText = client.convert("TEXT");
        EXPECT_EQ(asText.type, "UTF8_STRING");
        EXPECT_EQ(asText.data, text);
        endProcess(owner);
    }
}

TEST_F(ClipboardTest, OffersTextTargetsAndRefusesOthers)
{
    startOwner("#FF00FF");
    ClipboardClient client(server.displayName);
    const std::optional<std::vector<std::string>> offered = client.targets();
    ASSERT_TRUE(offered);
    for (const char* target : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"}) {
        SCOPED_TRACE(target);
        EXPECT_NE(std::find(offered->begin(), offered->end(), target), offered->end());
    }
    for (const char* target : {"palette/png", "text/html", "QUORVEL_NO_SUCH_TARGET"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(client.convert(target).outcome, SelectionReply::Outcome::Refused);
    }
}

TEST_F(ClipboardTest, StringTargetGivesLatin1WithQuestionMarksForTheRest)
{
    const Encoded cases[] = {
        {"255,0,31", "255,0,31"},
        {"Grüße 25 °C", "Gr\xFC\xDF" "e 25 \xB0" "C"},
        {"€ → ✓ 🎨", "? ? ? ?"},
        // An overlong slash, a surrogate, a stray byte: not characters, so each byte is one '?'.
        {"\xC0\xAF \xED\xA0\x80 \xFF", "?? ??? ?"},
    };
    ClipboardClient client(server.displayName);
    for (const Encoded& text : cases) {
        SCOPED_TRACE("text \"" + text.utf8 + "\"");
        const pid_t owner = startOwner(text.utf8);
        const SelectionReply reply = client.convert("STRING");
        EXPECT_EQ(reply.type, "STRING");
        EXPECT_EQ(reply.data, text.latin1);
        endProcess(owner);
    }
}

// Desktop clipboard managers fetch all targets in one MULTIPLE request.
TEST_F(ClipboardTest, AnswersEachPartOfAMultipleRequest)
{
    startOwner("Grüße €");
    ClipboardClient client(server.displayName);
    const std::vector<std::optional<std::string>> parts = client.convertMultiple({"UTF8_STRING", "STRING", "palette/png"});
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "Grüße €");
    EXPECT_EQ(parts[1], "Gr\xFC\xDF" "e ?");
    EXPECT_EQ(parts[2], std::nullopt);
}

// A long list of cheap pairs is answered whole; a pair the server cannot store (its
// property no atom at all) is reported as failed, the others as answered.
TEST_F(ClipboardTest, MultipleRequestIsAnsweredWholeAndFailedPairsAreReportedAsFailed)
{
    startOwner("#00FF00");
    ClipboardClient client(server.displayName);
    const std::vector<std::optional<std::string>> parts = client.convertMultiple(std::vector<std::string>(600, "UTF8_STRING"));
    ASSERT_EQ(parts.size(), 600u);
    EXPECT_EQ(std::count(parts.begin(), parts.end(), std::optional<std::string>("#00FF00")), 600);

    const long noSuchAtom = 0x1FFFFFF0;
    const auto utf8 = static_cast<long>(client.atomNamed("UTF8_STRING"));
    const auto good = static_cast<long>(client.atomNamed("QUORVEL_TEST_GOOD_PART"));
    const auto answered = client.multipleAnswer({utf8, noSuchAtom, utf8, good, static_cast<long>(client.atomNamed("palette/png")), good});
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, (std::vector<long>{utf8, None, utf8, good, static_cast<long>(client.atomNamed("palette/png")), None}));
}

// 20,000 pairs of the text in one request ask for 1.2 GB of properties, at once or, by INCR,
// a chunk each as soon as the requestor takes the notices: the owner answers a bounded part
// and reports the rest as failed, and a reader who asks after the flood still gets the text
// at once. Answered whole, a 60 KiB flood grew the X server by 1.2 GB and kept such a reader
// waiting 2 s.
TEST_F(ClipboardTest, MultipleFloodIsAnsweredInPartAndKeepsNoOtherReaderWaiting)
{
    const struct {
        const char* what;
        std::size_t size;
        bool incremental;
    } cases[] = {
        {"60 KiB, under a request's size: each part set whole", 60u << 10, false},
        {"4 MiB, in INCR chunks", 4u << 20, true},
    };
    ClipboardClient flooder(server.displayName);
    ClipboardClient reader(server.displayName);
    const auto utf8 = static_cast<long>(flooder.atomNamed("UTF8_STRING"));
    const Atom incr = flooder.atomNamed("INCR");
    std::vector<long> pairs;
    std::set<Atom> floodParts;
    for (int part = 0; part < 20000; ++part) {
        const Atom property = flooder.atomNamed("QUORVEL_TEST_FLOOD_" + std::to_string(part));
        pairs.insert(pairs.end(), {utf8, static_cast<long>(property)});
        floodParts.insert(property);
    }
    const auto partsSetNow = [&] {
        std::set<Atom> set;
        for (Atom property : flooder.windowProperties()) {
            if (floodParts.count(property) != 0)
                set.insert(property);
        }
        return set;
    };
    for (const auto& flood : cases) {
        SCOPED_TRACE(flood.what);
        std::string text;
        for (int line = 0; text.size() < flood.size; ++line)
            text += std::to_string(line) + " #FF00FF\n";
        text.resize(flood.size);
        const pid_t owner = startOwner(text);

        flooder.requestMultiple(pairs);
        // What catches an unbounded owner is the size of what it set, checked below, not a time.
        EXPECT_TRUE(reader.readText() == text) << "the reader behind the flood got no text";
        const std::optional<std::vector<long>> answered = flooder.awaitMultipleAnswer();
        ASSERT_TRUE(answered) << "the flood was not answered at all";
        ASSERT_EQ(answered->size(), pairs.size());
        std::set<Atom> answeredParts;
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            EXPECT_EQ((*answered)[i], utf8) << "the list came back with other targets";
            if ((*answered)[i + 1] != None)
                answeredParts.insert(static_cast<Atom>((*answered)[i + 1]));
        }
        EXPECT_EQ((*answered)[1], pairs[1]) << "the first part, as an honest reader asks it, was refused";
        EXPECT_EQ(partsSetNow(), answeredParts) << "the parts set are not the parts the list says were answered";

        // What the answered parts hold in the X server: the text, or once the INCR notices are
        // taken, as a reader does to be sent the data, each part's first chunk.
        for (Atom part : answeredParts) {
            const PropertyValue first = flooder.takeWindowProperty(part);
            EXPECT_EQ(first.type, flood.incremental ? incr : static_cast<Atom>(utf8));
            if (!flood.incremental) {
                EXPECT_TRUE(first.bytes == text) << "a part came with " << first.bytes.size() << " bytes";
            }
        }
        std::size_t bytesHeld = flood.incremental ? 0 : answeredParts.size() * text.size();
        if (flood.incremental) {
            EXPECT_TRUE(waitUntil([&] { return partsSetNow() == answeredParts; }, 10s)) << "chunks did not come";
            for (Atom part : answeredParts)
                bytesHeld += flooder.takeWindowProperty(part).bytes.size();
        }
        EXPECT_LE(bytesHeld, 4u << 20) << "more than a few MiB was set for one request";
        endProcess(owner);
    }
}

// A list of pairs is read and written back whole, so one of 1.6 MB costs that much before any
// pair is answered: past what one request may cost, it is refused whole.
TEST_F(ClipboardTest, MultipleRequestWithAListOfMegabytesIsRefusedWhole)
{
    startOwner("#00FF00");
    ClipboardClient client(server.displayName);
    const auto utf8 = static_cast<long>(client.atomNamed("UTF8_STRING"));
    const auto part = static_cast<long>(client.atomNamed("QUORVEL_TEST_PART_0"));
    std::vector<long> pairs;
    for (int pair = 0; pair < 200000; ++pair)
        pairs.insert(pairs.end(), {utf8, part});
    EXPECT_EQ(client.multipleAnswer(pairs), std::nullopt);
    EXPECT_EQ(client.takeWindowProperty(static_cast<Atom>(part)).type, static_cast<Atom>(None)) << "a part was set";
    EXPECT_EQ(client.readText(), "#00FF00");
}

TEST_F(ClipboardTest, LargeTextArrivesWholeInIncrChunks)
{
    const Encoded text = largeText();
    startOwner(text.utf8);
    ClipboardClient client(server.displayName);
    const struct {
        const char* target;
        const std::string& expected;
    } cases[] = {{"UTF8_STRING", text.utf8}, {"STRING", text.latin1}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.target);
        const SelectionReply reply = client.convert(row.target, 30s);
        ASSERT_EQ(reply.outcome, SelectionReply::Outcome::Answered);
        EXPECT_TRUE(reply.incremental);
        EXPECT_EQ(reply.type, row.target);
        ASSERT_EQ(reply.data.size(), row.expected.size());
        EXPECT_TRUE(reply.data == row.expected) << "same size, different bytes";
    }
}

// A requestor that stops reading must not hold up the others, and one that closes its
// window before the answer or halfway through INCR must neither end nor hang the owner.
TEST_F(ClipboardTest, OwnerOutlastsStalledAndVanishedRequestors)
{
    const std::string text = largeText().utf8;
    const pid_t owner = startOwner(text);
    ClipboardClient stalled(server.displayName);
    ASSERT_TRUE(stalled.beginIncrAndStall());
    std::vector<std::unique_ptr<ClipboardClient>> vanished;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto beforeTheAnswer = std::make_unique<ClipboardClient>(server.displayName);
        beforeTheAnswer->requestWithoutWaiting();
        beforeTheAnswer->vanish();
        auto midway = std::make_unique<ClipboardClient>(server.displayName);
        EXPECT_TRUE(midway->beginIncrAndStall());
        midway->vanish();
        vanished.push_back(std::move(beforeTheAnswer));
        vanished.push_back(std::move(midway));
    }
    ClipboardClient reader(server.displayName);
    const SelectionReply reply = reader.convert("UTF8_STRING", 30s);
    EXPECT_EQ(reply.outcome, SelectionReply::Outcome::Answered);
    EXPECT_TRUE(reply.incremental);
    EXPECT_TRUE(reply.data == text) << "got " << reply.data.size() << " of " << text.size() << " bytes";
    EXPECT_EQ(waitForExit(owner, 0ms), std::nullopt) << "the owner ended";
}

// The owner program ends as the program does; its children are reparented to this test
// process, so a keeper it leaves behind is ours to find, watch and reap.
class ClipboardAfterExitTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        ClipboardTest::SetUp();
    }

    void TearDown() override
    {
        for (pid_t keeper : keepers())
            endProcess(keeper);
        ClipboardTest::TearDown();
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    std::optional<int> endOwnerNormally(pid_t owner)
    {
        kill(owner, SIGUSR1);
        return waitForExit(owner, 10s);
    }

    // Running copies of the owner program among our children: after an owner has ended,
    // these can only be the keepers it left.
    std::vector<pid_t> keepers()
    {
        std::vector<pid_t> found;
        for (const ChildProcess& child : childProcesses()) {
            if (child.state != 'Z' && child.executable == fs::canonical(OwnerProgram))
                found.push_back(child.pid);
        }
        return found;
    }
};

TEST_F(ClipboardAfterExitTest, TextStaysOnTheClipboardAfterTheOwnerEnds)
{
    const std::string texts[] = {"TFT_RGBToColor16bit(255,255,255)", largeText().utf8};
    ClipboardClient client(server.displayName);
    for (const std::string& text : texts) {
        SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes");
        const pid_t owner = startOwner(text);
        ASSERT_EQ(endOwnerNormally(owner), 0);
        EXPECT_NE(client.clipboardOwner(), None) << "the clipboard was empty once the owner had ended";
        const std::optional<std::string> kept = client.readText(30s);
        ASSERT_TRUE(kept);
        EXPECT_TRUE(*kept == text) << "got " << kept->size() << " of " << text.size() << " bytes";
        EXPECT_FALSE(hasZombieChild());

        const std::vector<pid_t> keeper = keepers();
        ASSERT_EQ(keeper.size(), 1u);
        EXPECT_EQ(getsid(keeper[0]), keeper[0]) << "the keeper has no session of its own";
        std::vector<std::string> descriptors = openDescriptorTargets(keeper[0]);
        EXPECT_EQ(std::count(descriptors.begin(), descriptors.end(), "/dev/null"), 3);
        EXPECT_EQ(descriptors.size(), 4u) << "standard streams and one X connection";
        endProcess(keeper[0]);
    }
}

TEST_F(ClipboardAfterExitTest, KeeperEndsWhenAnotherProgramTakesTheClipboard)
{
    const pid_t owner = startOwner("0,0,255");
    ASSERT_EQ(endOwnerNormally(owner), 0);
    const std::vector<pid_t> keeper = keepers();
    ASSERT_EQ(keeper.size(), 1u);

    ClipboardClient other(server.displayName);
    ASSERT_TRUE(other.takeClipboard("someone else's text"));
    EXPECT_NE(waitForExit(keeper[0], 5s), std::nullopt) << "the keeper outlived its text";
    EXPECT_TRUE(keepers().empty());
    EXPECT_EQ(other.readText(), "someone else's text");
}

TEST_F(ClipboardAfterExitTest, KeeperEndsWithTheXServer)
{
    const pid_t owner = startOwner("65535");
    ASSERT_EQ(endOwnerNormally(owner), 0);
    const std::vector<pid_t> keeper = keepers();
    ASSERT_EQ(keeper.size(), 1u);
    stopXServer(server);
    EXPECT_NE(waitForExit(keeper[0], 5s), std::nullopt) << "the keeper outlived the X server";
}

TEST_F(ClipboardAfterExitTest, RunningClipboardManagerIsOfferedTheTextFirst)
{
    const struct {
        const char* name;
        bool managerKeepsIt;
    } cases[] = {{"manager keeps it", true}, {"manager refuses", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string text = std::string("Your string 255 255 255 - ") + row.name;
        ClipboardClient manager(server.displayName);
        ASSERT_TRUE(manager.becomeClipboardManager());
        const pid_t owner = startOwner(text);
        kill(owner, SIGUSR1);
        ASSERT_TRUE(manager.awaitSaveRequest()) << "the owner never asked the manager";
        if (row.managerKeepsIt) {
            EXPECT_EQ(manager.keepSavedText(), text);
        } else {
            manager.refuseSave();
        }
        ASSERT_EQ(waitForExit(owner, 10s), 0);

        const std::vector<pid_t> keeper = keepers();
        ClipboardClient reader(server.displayName);
        if (row.managerKeepsIt) {
            EXPECT_TRUE(keeper.empty()) << "a keeper was started although the manager kept the text";
            EXPECT_EQ(reader.clipboardOwner(), manager.window());
        } else {
            ASSERT_EQ(keeper.size(), 1u);
            EXPECT_EQ(reader.readText(), text);
            endProcess(keeper[0]);
        }
    }
}

// Some compositors' managers answer SAVE_TARGETS with success and then serve nothing: the
// text must still be there after the owner ends.
TEST_F(ClipboardAfterExitTest, ManagerThatClaimsToKeepTheTextButKeepsNothingLeavesItToTheKeeper)
{
    ClipboardClient manager(server.displayName);
    ASSERT_TRUE(manager.becomeClipboardManager());
    const std::string text = "TFT_RGBToColor16bit(0,255,0)";
    const pid_t owner = startOwner(text);
    kill(owner, SIGUSR1);
    ASSERT_TRUE(manager.awaitSaveRequest()) << "the owner never asked the manager";
    manager.claimSavedButKeepNothing();
    ASSERT_EQ(waitForExit(owner, 10s), 0);

    ClipboardClient reader(server.displayName);
    EXPECT_EQ(reader.readText(), text);
    EXPECT_EQ(keepers().size(), 1u);
}

// Any client can send a SelectionClear; only the server's own mean the clipboard was taken.
TEST_F(ClipboardAfterExitTest, ForgedSelectionClearIsIgnoredByTheOwnerAndTheKeeper)
{
    const std::string text = "#C0FFEE";
    const pid_t owner = startOwner(text);
    ClipboardClient forger(server.displayName);
    forger.forgeSelectionClear(forger.clipboardOwner());
    EXPECT_EQ(forger.readText(), text) << "the owner believed a forged clear";

    ASSERT_EQ(endOwnerNormally(owner), 0);
    const std::vector<pid_t> keeper = keepers();
    ASSERT_EQ(keeper.size(), 1u) << "the owner believed a forged clear and left the text to nobody";
    forger.forgeSelectionClear(forger.clipboardOwner());
    EXPECT_EQ(forger.readText(), text) << "the keeper believed a forged clear";
    EXPECT_EQ(waitForExit(keeper[0], 0ms), std::nullopt) << "the keeper ended";
}

// With descriptors used up (the X connection takes the last but one) the wake pipe for end
// signals cannot be had: that is said, and the text still reaches the keeper, which needs none
// of the owner's descriptors.
TEST_F(ClipboardAfterExitTest, WithTooFewDescriptorsTheTextIsStillKeptAndTheShortageIsSaid)
{
#if defined(QUORVEL_SANITIZED_BUILD)
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own (its log, the memory map)";
#endif
    const std::string text = "#0000FF";
    const pid_t owner = startOwner(text, {"prlimit", "--nofile=5", "--"});
    ASSERT_EQ(endOwnerNormally(owner), 0);
    ClipboardClient reader(server.displayName);
    EXPECT_EQ(reader.readText(), text);
    EXPECT_EQ(keepers().size(), 1u);
    EXPECT_NE(fileText(errorFileOf(0)).find("quorvel: no pipe to hear SIGINT, SIGTERM and SIGHUP at once"),
              std::string::npos)
        << fileText(errorFileOf(0));
}

// A fake xdg-open first on PATH records its pid and arguments, then sleeps as a browser
// would stay open; openLink must not wait for it.
class LinkOpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quorvel-links-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        fs::create_directory(directory / "bin");
        const fs::path script = directory / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\0' \"$$\" \"$@\" > '" << record.string() << ".part'\n"
                              << "mv '" << record.string() << ".part' '" << record.string() << "'\n"
                              << "exec sleep 30\n";
        fs::permissions(script, fs::perms::owner_all);
        savedPath = std::getenv("PATH");
        setenv("PATH", ((directory / "bin").string() + ":" + savedPath).c_str(), 1);
        inheritable = open("/dev/zero", O_RDONLY);   // no close-on-exec: the handler must not get it
    }

    void TearDown() override
    {
        close(inheritable);
        setenv("PATH", savedPath.c_str(), 1);
        if (handlerPid > 0)
            kill(handlerPid, SIGKILL);
        fs::remove_all(directory);
    }

    // The fake's recorded arguments, once it has written them.
    std::optional<std::vector<std::string>> recordedArguments()
    {
        if (!waitUntil([&] { return fs::exists(record); }, 5s))
            return std::nullopt;
        std::vector<std::string> fields;
        const std::string content = readFile(record);
        for (std::size_t start = 0, end; (end = content.find('\0', start)) != std::string::npos; start = end + 1)
            fields.push_back(content.substr(start, end - start));
        fs::remove(record);
        handlerPid = std::stoi(fields.at(0));
        return std::vector<std::string>(fields.begin() + 1, fields.end());
    }

    fs::path directory;
    fs::path record = fs::temp_directory_path() / ("quorvel-link-record-" + std::to_string(getpid()));
    std::string savedPath;
    int inheritable = -1;
    pid_t handlerPid = -1;
};

TEST_F(LinkOpenerTest, HandsTheAddressAsOneArgumentAndReturnsAtOnce)
{
    const std::string addresses[] = {
        "https://quorvel.example.org/",
        "mailto:feedback@quorvel.example.org",
        "https://example.org/a b?x=1&y=2;$(touch pwned) | `id` > out",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        const auto start = std::chrono::steady_clock::now();
        platform::openLink(address);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, 100ms) << "openLink waited for the handler";
        EXPECT_FALSE(hasZombieChild());

        EXPECT_EQ(recordedArguments(), std::vector<std::string>{address});
        // The loader opens libraries for a moment at start: wait until the handler has settled.
        const std::vector<std::string> standardStreamsOnly(3, "/dev/null");
        std::vector<std::string> descriptors;
        EXPECT_TRUE(waitUntil(
            [&] {
                descriptors = openDescriptorTargets(handlerPid);
                return executableOf(handlerPid).filename() == "sleep" && descriptors == standardStreamsOnly;
            },
            5s))
            << "open: " << testing::PrintToString(descriptors);
        kill(handlerPid, SIGKILL);
        handlerPid = -1;
    }
}

TEST_F(LinkOpenerTest, MissingHandlerIsSilent)
{
    setenv("PATH", (directory / "nothing-here").c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    platform::openLink("https://quorvel.example.org/");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_FALSE(hasZombieChild());
}

}  // namespace
