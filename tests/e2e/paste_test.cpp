// Pasting into the template field of the real program: long texts that another client serves
// in INCR chunks (CLIPBOARD with Ctrl+V, PRIMARY with the middle button), the program's own
// copied text, texts over the field's bound, and an owner that never answers. The field is
// read back the way a user sees it work: a pick in "Your String" copies the template's
// expansion, read by a separate client and built here by the plain reference code.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "drag_source.h"
#include "palette/palette.h"
#include "picker_fixture.h"
#include "platform/platform.h"
#include "reference_formats.h"
#include "text_typing.h"
#include "x_input.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MostFieldBytes = platform::MostFieldBytes;
constexpr int Row = 4;      // base FF8000 lightened three tenths: (255, 166, 77)
constexpr int Column = 12;

// Exactly `bytes` bytes of plain words between two wildcards, so a lost, doubled or
// reordered chunk changes the copy and a cut one loses the closing wildcard.
std::string templateOf(std::size_t bytes)
{
    const std::string opening = "[R],[G] ";
    const std::string closing = " [H-B]";
    std::string words = repeatedTo("The quick brown fox jumps over the lazy dog 0123456789 ", bytes);
    words.resize(bytes - opening.size() - closing.size());
    return opening + words + closing;
}

class PasteTest : public PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "quorvel-paste-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        clickAt(run, controlCentre(FormatYourStringOption));
    }

    void TearDown() override
    {
        for (pid_t owner : owners)
            endProcess(owner);
        fs::remove_all(directory);
    }

    // Another client owns `selection` with `text`, served through INCR above 64 KB.
    // `manner` as selection_owner.cpp takes it: "" to serve as programs do.
    testing::AssertionResult startOwner(const std::string& text, const char* selection, const char* manner = "")
    {
        const fs::path file = directory / ("text-" + std::to_string(owners.size()));
        std::ofstream(file, std::ios::binary) << text;
        const Atom atom = XInternAtom(run.display(), selection, False);
        const Window before = XGetSelectionOwner(run.display(), atom);
        std::vector<std::string> command = {QUORVEL_SELECTION_OWNER, file.string(), selection};
        if (*manner)
            command.emplace_back(manner);
        owners.push_back(startProgram(run.server(), command));
        if (!waitUntil([&] { const Window now = XGetSelectionOwner(run.display(), atom);
                             return now != None && now != before; },
                       10s))
            return testing::AssertionFailure() << "the other client never owned " << selection;
        if (std::string(selection) == "CLIPBOARD" && !watch.awaitTakes(1))
            return testing::AssertionFailure() << "the clipboard watch missed the take";
        return testing::AssertionSuccess();
    }

    // The field emptied and then holding `typed`, the cursor after it.
    void setField(const std::string& typed)
    {
        clickAt(run, controlCentre(TemplateField));
        pressKeys(run.display(), {XK_Control_L, XK_a});
        pressKeys(run.display(), {XK_BackSpace});
        ASSERT_TRUE(typeText(run.display(), typed));
    }

    // A pick copies the field's expansion: what the field holds, as seen from outside.
    testing::AssertionResult pickCopiesExpansionOf(const std::string& fieldText)
    {
        if (testing::AssertionResult picked = pick(Row, Column); !picked)
            return picked;
        if (run.waitForExit(0ms))
            return testing::AssertionFailure() << "the program ended";
        return clipboardHolds(reference::expandTemplate(fieldText, paletteColor(Row, Column)));
    }

    fs::path directory;
    std::vector<pid_t> owners;
};

TEST_F(PasteTest, LongTextsPasteWholeFromAnotherClientAndFromTheProgramItself)
{
    const std::size_t sizes[] = {300 << 10, 2 << 20, 4 << 20};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        const std::string pasted = templateOf(size);
        setField("");
        ASSERT_TRUE(startOwner(pasted, "CLIPBOARD"));
        pressKeys(run.display(), {XK_Control_L, XK_v});
        ASSERT_TRUE(pickCopiesExpansionOf(pasted));

        // The program now holds the expansion itself; pasted after a typed wildcard, it goes
        // in at the cursor.
        const std::string ownText = reference::expandTemplate(pasted, paletteColor(Row, Column));
        setField("[B]");
        pressKeys(run.display(), {XK_Control_L, XK_v});
        ASSERT_TRUE(pickCopiesExpansionOf("[B]" + ownText));
    }
}

TEST_F(PasteTest, MiddleButtonPastesALongPrimarySelection)
{
    const std::string pasted = templateOf(2 << 20);
    setField("");   // before the other client takes PRIMARY: selecting all in the field would take it
    ASSERT_TRUE(startOwner(pasted, "PRIMARY"));
    const ClientPoint field = controlCentre(TemplateField);
    run.movePointerTo(field);
    ASSERT_TRUE(clickButton(run.display(), 2));
    ASSERT_TRUE(pickCopiesExpansionOf(pasted));
}

TEST_F(PasteTest, ALongTextDroppedOnTheFieldGoesInWhereItFalls)
{
    const std::string dropped = templateOf(2 << 20);
    setField("[G]");
    DragSource source(run.server().displayName);
    ASSERT_TRUE(source.connected());
    const ClientPoint field = controlCentre(TemplateField);
    const DropResult result = source.drop(run.mainWindow(), run.client().x + field.x, run.client().y + field.y, dropped);
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.textAsked);
    EXPECT_TRUE(result.finished);
    ASSERT_TRUE(pickCopiesExpansionOf("[G]" + dropped));
}

TEST_F(PasteTest, APasteThatWouldOverfillTheFieldIsRefusedWhole)
{
    struct Case {
        const char* what;
        std::size_t pastedBytes;   // after the 3 typed bytes
        bool taken;
    };
    const Case cases[] = {
        {"one byte too many", MostFieldBytes - 2, false},
        {"exactly full", MostFieldBytes - 3, true},
    };
    for (const Case& paste : cases) {
        SCOPED_TRACE(paste.what);
        const std::string pasted = templateOf(paste.pastedBytes);
        setField("[B]");
        ASSERT_TRUE(startOwner(pasted, "CLIPBOARD"));
        pressKeys(run.display(), {XK_Control_L, XK_v});
        ASSERT_TRUE(pickCopiesExpansionOf(paste.taken ? "[B]" + pasted : "[B]"));
    }
}

TEST_F(PasteTest, OwnersOfOtherKindsPasteWhatTheyCanAndNothingElse)
{
    struct Case {
        const char* what;
        const char* manner;
        std::string pasted;          // after "[G]", typed first
        std::string fieldAfterwards;
    };
    // Served as STRING, each character here is one byte in ISO 8859-1 and comes back whole.
    const std::string western = repeatedTo("Grüße aus Köln [R] 25 °C, ½ × ¾ ", 300 << 10);
    const std::string incomplete = templateOf(2 << 20);
    const Case cases[] = {
        {"only ISO 8859-1, in chunks", "latin1-only", western, "[G]" + western},
        {"an owner that ends halfway through its chunks", "vanish-midway", incomplete, "[G]"},
    };
    for (const Case& owner : cases) {
        SCOPED_TRACE(owner.what);
        setField("[G]");
        ASSERT_TRUE(startOwner(owner.pasted, "CLIPBOARD", owner.manner));
        pressKeys(run.display(), {XK_Control_L, XK_v});
        ASSERT_TRUE(pickCopiesExpansionOf(owner.fieldAfterwards));
    }
}

// Copied in the field itself, the text is held by the toolkit in this very process: it pastes
// at once, never through a request the program would have to answer to itself.
TEST_F(PasteTest, TextCopiedInTheFieldPastesBackWithShiftInsert)
{
    setField("[B]");
    pressKeys(run.display(), {XK_Control_L, XK_a});
    pressKeys(run.display(), {XK_Control_L, XK_c});
    ASSERT_TRUE(watch.awaitTakes(1)) << "the copy in the field took no clipboard";
    pressKeys(run.display(), {XK_End});
    pressKeys(run.display(), {XK_Shift_L, XK_Insert});
    ASSERT_TRUE(pickCopiesExpansionOf("[B][B]"));
}

// The other client takes the clipboard and never answers: the paste gives up, the field keeps
// its text, and the program goes on picking.
TEST_F(PasteTest, AnOwnerThatNeverAnswersPastesNothingAndHoldsNothingUp)
{
    setField("[G]");
    ASSERT_TRUE(peer.takeClipboard("never sent"));
    ASSERT_TRUE(watch.awaitTakes(1));
    pressKeys(run.display(), {XK_Control_L, XK_v});
    ASSERT_TRUE(pickCopiesExpansionOf("[G]"));
}

}  // namespace
