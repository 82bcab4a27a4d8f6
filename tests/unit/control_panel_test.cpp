/*
 * Checks the main window's controls through the records of the headless platform, with no real
 * window needed. One test compares the full creation order, then the kind, box and text of
 * selected controls. The other clicks option buttons one after the other and reads back which are
 * on. Both rely on the fixture for a window that already has its controls, and the clicks share
 * one program state, so their order matters.
 */
#include "control_numbers.h"
#include "program_fixture.h"

namespace {

using platform::ControlKind;
using ControlPanel = ProgramTest;

TEST_F(ControlPanel, CreatesEveryControlInOrderWithItsPlaceAndText)
{
    // The numbers do not rise steadily (31 follows 38, 41 follows 43). The whole list is compared,
    // so a missing, extra or swapped control fails.
    const std::vector<int> order{1,  32, 33, 34, 35, 36, 37, 38, 31, 42, 43, 41, 6, 7,
                                 8,  9,  10, 11, 4,  5,  12, 13, 14, 15, 66, 77, 78};
    EXPECT_EQ(headless::controlsOf(MainWindow), order);

    struct Row {
        int number;
        ControlKind kind;
        platform::Box box;
        std::string text;
    };
    const Row rows[]{
        {InfoButton, ControlKind::Button, {260, 630, 50, 20}, "INFO"},
        {FormatYourStringOption, ControlKind::OptionButton, {250, 296, 70, 14}, "Your String"},
        {Format16bWordOption, ControlKind::OptionButton, {250, 232, 70, 14}, "16bWORD"},
        {CopyHintLabel, ControlKind::Text, {250, 154, 55, 40}, "Copy with left click to clipboard"},
        {AfterClickHintLabel, ControlKind::Text, {250, 325, 70, 40}, "Minimize Window after color click"},
        {BlueValueLabel, ControlKind::Text, {300, 14, 25, 14}, ""},
        {Word16CaptionLabel, ControlKind::Text, {250, 94, 50, 14}, "16bWord"},
        {TemplateField, ControlKind::StringField, {2, 655, 321, 18},
         "Your string [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]"},
        {LastCopyFrame, ControlKind::Frame, {2, 678, 321, 36}, "Last click to clipboard"},
        {LastCopyLabel, ControlKind::Text, {5, 695, 315, 14}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const headless::ControlRecord* control = headless::control(row.number);
        // Stops the test before the pointer is used if no control has this number.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, row.kind);
        EXPECT_EQ(control->box.x, row.box.x);
        EXPECT_EQ(control->box.y, row.box.y);
        EXPECT_EQ(control->box.width, row.box.width);
        EXPECT_EQ(control->box.height, row.box.height);
        EXPECT_EQ(control->text, row.text);
    }
}

TEST_F(ControlPanel, StartsWithRgbAndStayAndMovesSelectionsOnlyWithinTheirGroup)
{
    // Asks each option in ascending number, so the expected lists must be ascending too.
    auto onOptions = [] {
        std::vector<int> on;
        for (int number : {32, 33, 34, 35, 36, 37, 38, 42, 43})
            if (platform::isOptionOn(number))
                on.push_back(number);
        return on;
    };
    EXPECT_EQ(onOptions(), (std::vector<int>{32, 42}));

    struct Click {
        int option;
        std::vector<int> on;
    };
    // Each row starts from the selection the row before left. 35 replaces 32 and leaves 42 alone;
    // the second click on 43 finds it on and must not turn it off; 42 at the end leaves 38 as it
    // was.
    const Click clicks[]{{35, {35, 42}}, {43, {35, 43}}, {43, {35, 43}}, {38, {38, 43}}, {42, {38, 42}}};
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.option);
        headless::clickOption(click.option);
        // The pass runs before the options are read, so the expectation also covers what the
        // program does after a click.
        runPass(state);
        EXPECT_EQ(onOptions(), click.on);
    }
}

}  // namespace
