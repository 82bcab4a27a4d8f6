/*
 * Drives the info window on the headless desktop: a press of InfoButton in the main window opens
 * it, and a CloseEvent of its own takes it down. The two windows share one state that the tests
 * keep coming back to, since the main window is disabled while InfoWindow is up and enabled again
 * once it closes. A test feeds the started program events through pass() and then reads the
 * outcome from the headless records of windows, controls, clipboard and opened links.
 */
#include "control_numbers.h"
#include "build_settings.h"
#include "program_fixture.h"

namespace {

using Info = ProgramTest;

TEST_F(Info, OpensAtThePointerWithItsControlsAndDisablesTheMainWindow)
{
    // The window is placed from the pointer, 800 - 360 = 440 across and 700 - 500 = 200 down, so
    // the pointer has to be set before the press.
    headless::setScreenPointer({800, 700});
    pass(platform::ControlEvent, MainWindow, InfoButton);
    const headless::WindowRecord* info = headless::window(InfoWindow);
    // Fatal, because the checks below read through this pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->layout.outerX, 440);
    EXPECT_EQ(info->layout.outerY, 200);
    EXPECT_EQ(info->layout.clientWidth, 380);
    EXPECT_EQ(info->layout.clientHeight, 520);
    EXPECT_EQ(info->title, "INFO - QUORVEL");
    EXPECT_FALSE(info->layout.hasMinimizeMaximize);
    EXPECT_TRUE(info->layout.escapeRequestsClose);
    EXPECT_TRUE(headless::window(MainWindow)->disabled);

    const std::vector<int> controls = headless::controlsOf(InfoWindow);
    ASSERT_EQ(controls.size(), 30u);
    EXPECT_EQ(controls.front(), InfoTitleLabel);
    EXPECT_EQ(controls.back(), DonateButton);
    EXPECT_EQ(text(InfoTitleLabel), "QUORVEL V " QUORVEL_VERSION);
    EXPECT_EQ(text(107), "TFT_ME -->   TFT_RGBToColor16bit(255,255,255) ");
    EXPECT_EQ(text(EmailLink), "Email: " QUORVEL_EMAIL_ADDRESS);
    EXPECT_EQ(headless::control(WebPageLink)->kind, platform::ControlKind::Link);
}

TEST_F(Info, EveryFormatExampleIsTheTextWhiteCopiesAs)
{
    pass(platform::ControlEvent, MainWindow, InfoButton);
    // White in each format, worked by hand: 31 << 11 | 63 << 5 | 31 = 65535, bytes 255 and 255.
    const std::pair<int, std::string_view> examples[]{
        {102, "RGB  -->   255,255,255"},
        {103, "RGB 16bit -->   255,255 (5R 6G 5B) f.i. OLED Display"},
        {104, "16bWord  -->  65535  f.i. TFT_Set_Pen(65535,3)"},
        {105, "HEX -->   FFFFFF"},
        {106, "HEX # -->   #FFFFFF"},
        {107, "TFT_ME -->   TFT_RGBToColor16bit(255,255,255) "},
    };
    for (const auto& [row, example] : examples)
        EXPECT_EQ(text(row), example);
}

TEST_F(Info, ASecondInfoPressWhileItIsOpenChangesNothing)
{
    // Two presses in one burst are handled one after the other, before the window shows.
    pass(platform::ControlEvent, MainWindow, InfoButton);
    // With the pointer elsewhere, a second opening would have a new place to go to; a second set
    // of controls would push the count below above 30.
    headless::setScreenPointer({900, 900});
    pass(platform::ControlEvent, MainWindow, InfoButton);
    EXPECT_TRUE(headless::window(InfoWindow)->open);
    EXPECT_TRUE(headless::window(MainWindow)->disabled) << "the owner stays disabled while the window is up";
    EXPECT_EQ(headless::controlsOf(InfoWindow).size(), 30u);

    clickAt(123, 6);   // queued behind the presses: the disabled main window picks nothing
    EXPECT_FALSE(headless::clipboard());
    // One close is enough after two presses: the disabling does not add up.
    pass(platform::CloseEvent, InfoWindow);
    EXPECT_FALSE(headless::window(MainWindow)->disabled);
}

TEST_F(Info, LinksAndDonateOpenTheirAddressEveryTime)
{
    pass(platform::ControlEvent, MainWindow, InfoButton);
    // Five presses give four addresses: 101 opens nothing, and the second press of WebPageLink
    // opens its page again. The int{} conversions give the list a single element type, without
    // which it could not be deduced.
    for (int control : {int{WebPageLink}, int{EmailLink}, int{DonateButton}, 101, int{WebPageLink}})
        pass(platform::ControlEvent, InfoWindow, control);
    const std::vector<std::string> expected{QUORVEL_WEB_PAGE_ADDRESS, "mailto:" QUORVEL_EMAIL_ADDRESS,
                                            QUORVEL_DONATION_PAGE_ADDRESS, QUORVEL_WEB_PAGE_ADDRESS};
    EXPECT_EQ(headless::openedLinks(), expected);
    EXPECT_TRUE(headless::window(InfoWindow)->open);
}

TEST_F(Info, AClickInTheInfoWindowPicksNothing)
{
    pass(platform::ControlEvent, MainWindow, InfoButton);
    // The point is the centre of the pure red swatch (123 / 13 = 9, 6 / 13 = 0, counted from
    // zero), but the event names InfoWindow, so no pick follows.
    pass(platform::LeftClickEvent, InfoWindow, 0, platform::Point{123, 6});   // it lies over the grid
    EXPECT_FALSE(headless::clipboard());
    EXPECT_EQ(state.picker.markerX, NoMarkerPosition);
    EXPECT_EQ(text(LastCopyLabel), "");
    EXPECT_EQ(text(HexValueLabel), "FF0000") << "the readout still follows the pointer";
}

TEST_F(Info, ClosingReturnsToAnActiveEnabledMainWindowAndCanBeRepeated)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        headless::setScreenPointer({600 + round, 700});
        pass(platform::ControlEvent, MainWindow, InfoButton);
        // The pointer moves one pixel right each round and the window follows, 240, 241, 242, so
        // its place is worked out anew at each opening.
        EXPECT_EQ(headless::window(InfoWindow)->layout.outerX, 240 + round);
        EXPECT_EQ(headless::controlsOf(InfoWindow).size(), 30u);
        // Read after the opening, so that the difference below belongs to the close alone.
        const int activations = headless::window(MainWindow)->activateCount;
        pass(platform::CloseEvent, InfoWindow);
        // The record outlasts the closing and can still be asked whether the window is open.
        EXPECT_FALSE(headless::window(InfoWindow)->open);
        EXPECT_TRUE(headless::controlsOf(InfoWindow).empty());
        EXPECT_FALSE(headless::window(MainWindow)->disabled);
        EXPECT_EQ(headless::window(MainWindow)->activateCount, activations + 1);
        EXPECT_FALSE(state.quitRequested);
    }
}

TEST_F(Info, AWindowThatCannotOpenLeavesTheMainWindowUsable)
{
    headless::fail(headless::Failure::InfoWindow);
    pass(platform::ControlEvent, MainWindow, InfoButton);
    // Had the main window stayed disabled, there would be no info window whose closing could
    // enable it again.
    EXPECT_FALSE(headless::window(MainWindow)->disabled);
    EXPECT_TRUE(headless::controlsOf(InfoWindow).empty());
    EXPECT_EQ(headless::controlsOf(MainWindow).size(), 27u);
}

}  // namespace
