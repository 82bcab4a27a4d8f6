// The main window from the keyboard on the real program: Tab walks its controls in their
// order, Space, Enter and keypad Enter press the focused one, and the focus comes back to
// INFO when the info window closes, so the next key opens it again.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_fixture.h"
#include "text_typing.h"
#include "window_lookup.h"
#include "window_state.h"
#include "x_input.h"

#include <X11/keysym.h>

#include <optional>
#include <string>

namespace {

constexpr auto WindowTimeout = 10s;
constexpr int WhiteRow = 49;
constexpr int WhiteColumn = 18;

class KeyboardTest : public PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        ASSERT_TRUE(focusReaches(run.mainWindow())) << "the main window did not take the focus when it opened";
        // Away from INFO: the info window opens by the pointer, and the pointer must not
        // stand on a control of either window.
        run.movePointerTo(150, 400);
    }

    testing::AssertionResult focusReaches(Window window)
    {
        std::optional<Window> focus;
        if (waitUntil([&] { return (focus = focusWindow(run.display())) == window; }, WindowTimeout))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the keyboard focus is on 0x" << std::hex << focus.value_or(None)
                                           << ", not on 0x" << window;
    }

    void press(KeySym key) { pressKeys(run.display(), {key}); }

    void pressTimes(KeySym key, int times)
    {
        for (int time = 0; time < times; ++time)
            press(key);
    }

    // `key` opens the info window, and Escape closes it again and gives the main window the
    // focus back.
    testing::AssertionResult opensAndClosesTheInfoWindow(KeySym key)
    {
        press(key);
        std::optional<Window> info;
        if (!waitUntil([&] { return (info = findWindowByTitle(run.display(), InfoWindowTitle)).has_value(); },
                       WindowTimeout))
            return testing::AssertionFailure() << "no info window opened";
        if (testing::AssertionResult focused = focusReaches(*info); !focused)
            return focused << " (the info window's)";
        press(XK_Escape);
        if (!waitUntil([&] { return !findWindowByTitle(run.display(), InfoWindowTitle); }, WindowTimeout))
            return testing::AssertionFailure() << "Escape did not close the info window";
        return focusReaches(run.mainWindow());
    }

    // A pick on white, and what it copied.
    testing::AssertionResult pickOnWhiteCopies(const std::string& expected)
    {
        if (testing::AssertionResult picked = pick(WhiteRow, WhiteColumn); !picked)
            return picked;
        return clipboardHolds(expected);
    }
};

TEST_F(KeyboardTest, InfoKeepsTheFocusAcrossTheInfoWindowAndEveryPressingKeyOpensIt)
{
    press(XK_Tab);   // to INFO, the first control
    struct Press {
        const char* key;
        KeySym keySym;
    };
    const Press presses[] = {
        {"Space", XK_space},
        {"Space, after the info window closed", XK_space},
        {"Return", XK_Return},
        {"keypad Enter", XK_KP_Enter},
    };
    for (const Press& keyPress : presses) {
        SCOPED_TRACE(keyPress.key);
        ASSERT_TRUE(opensAndClosesTheInfoWindow(keyPress.keySym));
    }
    // Had a key reached an option instead, it would have changed the format.
    EXPECT_TRUE(pickOnWhiteCopies("255,255,255"));
}

// INFO, the seven formats, Stay, Minimize and the template field, and round again. Each
// stop is told by what pressing it does.
TEST_F(KeyboardTest, TabWalksTheControlsInTheirOrderAndEnterKeysPressOptions)
{
    press(XK_Tab);
    ASSERT_TRUE(opensAndClosesTheInfoWindow(XK_space)) << "the first Tab did not land on INFO";

    pressTimes(XK_Tab, 1 + HexFormat);   // "RGB" ... "HEX"
    press(XK_KP_Enter);
    EXPECT_TRUE(pickOnWhiteCopies("FFFFFF")) << "keypad Enter did not select the fourth format";

    pressTimes(XK_Tab, YourStringFormat - HexFormat);   // "HEX #", "TFT_ME", "Your String"
    press(XK_Return);
    EXPECT_TRUE(pickOnWhiteCopies("Your string 255 255 255 - 255 255 - 65535 - FF FF FF"))
        << "Return did not select the last format";

    pressTimes(XK_Tab, 3);   // "Stay", "Minimize", the template field: a Tab selects its text
    ASSERT_TRUE(typeText(run.display(), "[H-G]"));
    EXPECT_TRUE(pickOnWhiteCopies("FF")) << "the third Tab after the formats did not reach the template field";

    press(XK_Tab);
    ASSERT_TRUE(opensAndClosesTheInfoWindow(XK_space)) << "Tab did not go round from the template field to INFO";

    for (int back = 0; back < 2; ++back)   // back over the field to "Minimize"
        pressKeys(run.display(), {XK_Shift_L, XK_Tab});
    press(XK_space);
    EXPECT_TRUE(pickOnWhiteCopies("FF"));
    EXPECT_TRUE(waitUntil([&] { return isMinimised(run.display(), run.mainWindow()); }, WindowTimeout))
        << "the second stop before the field is not \"Minimize\"";
}

}  // namespace
