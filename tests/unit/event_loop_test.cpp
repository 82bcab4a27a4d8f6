#include "control_numbers.h"
#include "program_fixture.h"

#include <csignal>

namespace {

TEST(PollCredit, FollowsTheFetchRule)
{
    struct Row {
        int creditBefore;
        int eventCode;
        int creditAfter;
    };
    const Row rows[]{{0, platform::ActivityEvent, 1}, {1, platform::ActivityEvent, 1}, {1, 0, 0}, {0, 0, 0}, {1, platform::CloseEvent, 1}, {-3, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.creditBefore << " " << row.eventCode);
        EXPECT_EQ(nextPollCredit(row.creditBefore, row.eventCode), row.creditAfter);
    }
}

using EventLoop = ProgramTest;

TEST_F(EventLoop, BlocksFirstThenPollsOnceAfterTheLastActivityThenBlocksAgain)
{
    headless::queue({MotionCode, 0, 0, platform::Point{10, 10}});
    headless::queue({MotionCode, 0, 0, platform::Point{20, 10}});
    headless::queue({platform::NoEvent});
    headless::queue({MotionCode, 0, 0, platform::Point{30, 10}});
    headless::queue({platform::NoEvent});
    headless::queue({platform::CloseEvent, MainWindow});
    runLoop(state);
    EXPECT_EQ(headless::fetchLog(), "WPPWPW");
    EXPECT_EQ(headless::paintCalls(), 6) << "every pass paints, the empty ones too";
}

// Every pass paints, but only new pixels or a window that lost its contents cost a copy;
// after every pass but the pick's own the screen shows exactly the palette image.
TEST_F(EventLoop, CopiesTheGridToTheScreenOnlyWhenItChangedOrWasLost)
{
    struct Step {
        const char* what;
        headless::ScriptedEvent event;
        bool losesContents;
        int copiesAfter;
        bool screenShowsImage;
    };
    const Step steps[]{
        {"the first pass", {MotionCode, MainWindow, 0, platform::Point{30, 30}}, false, 1, true},
        {"a motion", {MotionCode, MainWindow, 0, platform::Point{40, 30}}, false, 1, true},
        {"the empty pass after it", {platform::NoEvent}, false, 1, true},
        {"a pick: painted before the marker is drawn", {platform::LeftClickEvent, MainWindow, 0, platform::Point{123, 6}},
         false, 1, false},
        {"the empty pass after the pick shows the marker", {platform::NoEvent}, false, 2, true},
        {"a motion over the marker", {MotionCode, MainWindow, 0, platform::Point{124, 6}}, false, 2, true},
        {"an expose", {MotionCode, MainWindow}, true, 3, true},
        {"the empty pass after it", {platform::NoEvent}, false, 3, true},
        {"a motion of the info window", {MotionCode, InfoWindow, 0, platform::Point{5, 5}}, false, 3, true},
        {"an un-minimise", {MotionCode, MainWindow}, true, 4, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.losesContents)
            headless::loseContents(MainWindow);
        headless::queue(step.event);
        runPass(state);
        EXPECT_EQ(headless::screenCopies(), step.copiesAfter);
        EXPECT_EQ(headless::paintedPixels(MainWindow) == state.picker.paletteImage.rgb, step.screenShowsImage);
    }
}

// An answer inside the window does not stand: another window may lie over it there, and
// motion over that one is no message of ours.
TEST_F(EventLoop, TheTrailingEmptyPassReadsThePointerWhereItIsThen)
{
    pass(MotionCode, MainWindow, 0, platform::Point{10, 10});   // a message that does not say
    headless::setPointer({123, 6});   // the pointer moved on, but nothing was fetched for it
    pass(platform::NoEvent);
    EXPECT_EQ(state.event.code, 0);
    EXPECT_EQ(state.pollCredit, 0);
    EXPECT_EQ(text(HexValueLabel), "FF0000");
}

// A pass takes the pointer from its message, else from the last message while the main
// window has not lost track of it since (any move would be a message of its own). Only
// where no message tells is the server asked, for where the pointer is then.
TEST_F(EventLoop, AsksTheServerForThePointerOnlyWhereNoMessageTellsWhereItIs)
{
    struct Row {
        const char* message;
        headless::ScriptedEvent event;   // fetched after a motion to (30, 30), then a pass that fetches nothing
        int queries;
        const char* hexAfterBoth;
    };
    // The server's pointer stands on white (240, 643) and a message may say pure red (123, 6).
    const platform::Point white{240, 643};
    const platform::Point red{123, 6};
    const platform::Point start{30, 30};   // row 2, column 2: 4D1300
    const Row rows[]{
        {"a motion over the main window", {MotionCode, MainWindow, 0, white, red}, 0, "FF0000"},
        {"a click", {platform::LeftClickEvent, MainWindow, 0, white, red}, 0, "FF0000"},
        {"a message of the main window that does not say", {MotionCode, MainWindow, 0, white}, 0, "4D1300"},
        {"the pointer leaving the main window", {MotionCode, MainWindow, 0, white, red, true}, 1, "FFFFFF"},
        {"the main window moving", {MotionCode, MainWindow, 0, white, std::nullopt, true}, 2, "FFFFFF"},
        {"a message of the info window", {MotionCode, InfoWindow, 0, white, platform::Point{5, 5}}, 2, "FFFFFF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        headless::queue({MotionCode, MainWindow, 0, start, start});
        runPass(state);
        const int queriesBefore = headless::pointerQueries();
        headless::queue(row.event);
        headless::queue({platform::NoEvent});
        runPass(state);
        runPass(state);
        EXPECT_EQ(headless::pointerQueries() - queriesBefore, row.queries);
        EXPECT_EQ(text(HexValueLabel), row.hexAfterBoth);
    }
}

// Outside the main window the pointer can come back in only with a message of ours, so
// one answer serves every pass until such a message: the window manager's stream of
// messages at start-up costs one round trip, not one a message.
TEST_F(EventLoop, AnAnswerOutsideTheWindowStandsUntilAMessageSaysOtherwise)
{
    const platform::Point outside{-1, -1};
    headless::setPointer(outside);
    pass(MotionCode);                                            // a message that does not say
    pass(MotionCode);
    pass(platform::NoEvent);
    EXPECT_EQ(headless::pointerQueries(), 1);
    EXPECT_EQ(text(HexValueLabel), "000000");

    headless::queue({MotionCode, MainWindow, 0, std::nullopt, std::nullopt, true});   // the window moved
    runPass(state);
    EXPECT_EQ(headless::pointerQueries(), 2);

    const platform::Point red{123, 6};
    headless::queue({MotionCode, MainWindow, 0, red, red});   // it enters
    runPass(state);
    EXPECT_EQ(text(HexValueLabel), "FF0000");
    EXPECT_EQ(headless::pointerQueries(), 2);
}

TEST_F(EventLoop, BeforeAnyMessageWithAPositionThePointerIsAskedForEveryPass)
{
    headless::setPointer({123, 6});
    pass(MotionCode);
    pass(platform::NoEvent);
    EXPECT_EQ(headless::pointerQueries(), 2);
    EXPECT_EQ(text(HexValueLabel), "FF0000");
}

TEST_F(EventLoop, AClickIsResolvedWhereTheButtonWentUpNotWhereThePointerIsNow)
{
    moveTo(30, 30);
    // The release over pure red is fetched only after the pointer has moved on.
    headless::queue({platform::LeftClickEvent, MainWindow, 0, platform::Point{30, 30}, platform::Point{123, 6}});
    runPass(state);
    EXPECT_EQ(headless::clipboard(), "255,0,0");
    EXPECT_EQ(state.picker.markerX, 123);

    // A message of another window says nothing about the main window's client area.
    headless::queue({MotionCode, InfoWindow, 0, platform::Point{240, 643}, platform::Point{5, 5}});
    runPass(state);
    EXPECT_EQ(text(HexValueLabel), "FFFFFF");
}

TEST_F(EventLoop, EndsAfterThePassThatHandlesTheMainWindowsClose)
{
    headless::queue({platform::CloseEvent, MainWindow, 0, platform::Point{123, 6}});
    headless::queue({platform::LeftClickEvent, MainWindow, 0, platform::Point{123, 6}});
    runLoop(state);
    EXPECT_TRUE(state.quitRequested);
    EXPECT_EQ(headless::fetchLog(), "W") << "nothing is fetched after the close";
    EXPECT_EQ(text(HexValueLabel), "FF0000") << "the closing pass still tracked the pointer";
    EXPECT_FALSE(headless::clipboard());
}

TEST_F(EventLoop, EventsNoHandlerAnswersChangeNothingButTheReadout)
{
    moveTo(123, 6);
    headless::clickOption(FormatHexOption);
    runPass(state);
    headless::typeInto(TemplateField, "[R]");
    runPass(state);
    pass(platform::LeftClickEvent, InfoWindow, 0, platform::Point{123, 6});
    pass(platform::CloseEvent, 5);
    pass(MotionCode, MainWindow, InfoButton);   // a raw code naming a control is no ControlEvent

    EXPECT_FALSE(state.quitRequested);
    EXPECT_FALSE(headless::clipboard());
    EXPECT_EQ(state.picker.markerX, NoMarkerPosition);
    EXPECT_EQ(headless::window(InfoWindow), nullptr);
    EXPECT_EQ(text(HexValueLabel), "FF0000");
}

// The toolkit hands out a batch of input at once: the widgets show a later option and
// template before the loop reaches the click queued ahead of them.
TEST_F(EventLoop, AClickCopiesWithTheChoicesHandledBeforeItNotWithLaterInput)
{
    moveTo(123, 6);   // red
    headless::queue({platform::LeftClickEvent, MainWindow, 0, std::nullopt, platform::Point{123, 6}});
    headless::clickOption(FormatYourStringOption);
    headless::clickOption(MinimizeOption);
    headless::typeInto(TemplateField, "[H-R]");
    runPass(state);
    EXPECT_EQ(headless::clipboard(), "255,0,0");
    EXPECT_EQ(headless::window(MainWindow)->minimizeCount, 0);

    for (int queued = 0; queued < 3; ++queued)
        runPass(state);
    clickAt(123, 6);
    EXPECT_EQ(headless::clipboard(), "FF");
    EXPECT_EQ(headless::window(MainWindow)->minimizeCount, 1);
}

// What the main window took in the batch that opened the info window, before it was
// disabled, counts for nothing; a widget that took it shows the choice again.
TEST_F(EventLoop, MainWindowInputQueuedBehindTheInfoButtonCountsForNothing)
{
    moveTo(123, 6);
    pass(platform::ControlEvent, MainWindow, InfoButton);
    const auto handedOutBeforeDisabling = [](int code, int control, std::string text = "") {
        headless::queue({.code = code, .window = MainWindow, .control = control, .carried = platform::Point{123, 6},
                         .fromThePlatform = true, .text = std::move(text)});
    };
    platform::setOptionOn(FormatHexOption);
    handedOutBeforeDisabling(platform::ControlEvent, FormatHexOption);
    handedOutBeforeDisabling(platform::ControlEvent, TemplateField, "[R]");
    handedOutBeforeDisabling(platform::LeftClickEvent, 0);
    handedOutBeforeDisabling(platform::CloseEvent, 0);
    for (int queued = 0; queued < 4; ++queued)
        runPass(state);
    EXPECT_FALSE(state.quitRequested);
    EXPECT_FALSE(headless::clipboard());
    EXPECT_TRUE(platform::isOptionOn(FormatRgbOption));
    EXPECT_EQ(text(TemplateField), "Your string [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]");

    pass(platform::CloseEvent, InfoWindow);
    clickAt(123, 6);
    EXPECT_EQ(headless::clipboard(), "255,0,0");
}

TEST_F(EventLoop, InfoButtonOpensTheInfoWindowWhicheverWindowIsReported)
{
    pass(platform::ControlEvent, InfoWindow, InfoButton);
    ASSERT_NE(headless::window(InfoWindow), nullptr);
    EXPECT_TRUE(headless::window(InfoWindow)->open);
    EXPECT_TRUE(headless::window(MainWindow)->disabled);
}

TEST_F(EventLoop, ClosingTheInfoWindowDoesNotEndTheProgramInTheSamePass)
{
    pass(platform::ControlEvent, MainWindow, InfoButton);
    pass(platform::CloseEvent, InfoWindow);
    EXPECT_FALSE(headless::window(InfoWindow)->open);
    EXPECT_FALSE(headless::window(MainWindow)->disabled);
    EXPECT_EQ(state.event.window, InfoWindow) << "the pass keeps the window of its own fetch";
    EXPECT_FALSE(state.quitRequested);
}

// The platform turns SIGINT, SIGTERM and SIGHUP into a close of the main window, disabled or not.
TEST_F(EventLoop, EndSignalEndsTheRunAsTheMainWindowsCloseDoesEvenWhileTheInfoWindowIsOpen)
{
    pass(platform::ControlEvent, MainWindow, InfoButton);
    ASSERT_TRUE(headless::window(MainWindow)->disabled);
    headless::receiveEndSignal(SIGTERM);
    runLoop(state);
    EXPECT_TRUE(state.quitRequested);
    EXPECT_EQ(exitCodeOf(StartupResult::Running), 128 + SIGTERM) << "as shells report it";
}

}  // namespace
