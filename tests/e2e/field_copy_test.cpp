// Copying from the template field of the real program: each key that copies or cuts puts the
// field's selection on CLIPBOARD, read by a separate client, and what was copied last is
// still there after the program has ended, as a picked colour is.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "close_requests.h"
#include "picker_controls.h"
#include "picker_fixture.h"
#include "program_processes.h"
#include "x_input.h"

#include <X11/keysym.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class FieldCopyTest : public PickerFixture {
protected:
    // Types `text` into the field in place of what it held and selects it all; typed, not
    // pasted, so that no other client owns CLIPBOARD with the same text.
    void typeIntoFieldAndSelectAll(const std::string& text)
    {
        ASSERT_TRUE(replaceTemplate(run, text));
        pressKeys(run.display(), {XK_Control_L, XK_a});
    }
};

TEST_F(FieldCopyTest, EachCopyAndCutKeyPutsTheSelectionOnTheClipboard)
{
    clickAt(run, formatOption(YourStringFormat));
    struct Case { const char* keys; std::vector<KeySym> pressed; bool cuts; };
    const Case cases[] = {
        {"Ctrl+C", {XK_Control_L, XK_c}, false},
        {"Ctrl+Insert", {XK_Control_L, XK_Insert}, false},
        {"Ctrl+X", {XK_Control_L, XK_x}, true},
        {"Shift+Delete", {XK_Shift_L, XK_Delete}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const std::string text = std::string("by ") + c.keys + " [R]";
        typeIntoFieldAndSelectAll(text);
        pressKeys(run.display(), c.pressed);
        ASSERT_TRUE(watch.awaitTakes(1)) << "nothing was copied";
        EXPECT_TRUE(clipboardHolds(text));
        // A pick of white shows what the field holds now: the template, or nothing after a cut.
        ASSERT_TRUE(pick(49, 18));
        EXPECT_TRUE(clipboardHolds(c.cuts ? "" : std::string("by ") + c.keys + " 255"));
    }
}

TEST_F(FieldCopyTest, TheLastCopyOutlivesTheProgram)
{
    const std::string text = "#define INK 0x[H-16bW]";
    typeIntoFieldAndSelectAll(text);
    pressKeys(run.display(), {XK_Control_L, XK_c});
    ASSERT_TRUE(watch.awaitTakes(1)) << "nothing was copied";

    requestCloseAsWindowManager(run.display(), run.mainWindow());
    ASSERT_EQ(run.waitForExit(10s), 0);
    EXPECT_TRUE(clipboardHolds(text)) << "the copied text was lost with the program";

    // What keeps the text ends once another program takes the clipboard.
    ASSERT_TRUE(peer.takeClipboard("replaced"));
    EXPECT_TRUE(waitUntil([&] { return processesOf(QUORVEL_BINARY, run.server().displayName).empty(); }, 10s));
    for (pid_t leftover : processesOf(QUORVEL_BINARY, run.server().displayName))
        kill(leftover, SIGKILL);
}

}  // namespace
