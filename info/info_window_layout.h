// The info window's title and controls as data: each control's number, kind, box and text
// in creation order. The program builds the window from this table and the end-to-end tests
// find the controls in it; what the links and DONATE do lives in info_window.cpp.
#pragma once

#include "build_settings.h"
#include "platform/platform.h"

#include <array>
#include <string_view>

// Handed to the platform layer by openInfoWindow as the window's title. It views a string literal,
// so the characters live as long as the program.
inline constexpr std::string_view InfoWindowTitle = "INFO - QUORVEL";

// Fixed, and apart from the main window's numbers: both windows share one number space.
// The help texts are numbered by their line; the gaps are numbers no control uses.
enum InfoWindowControl : int {
    // The number does not decide when a control is created: this row and the two links come near
    // the end of the table, after the help texts with higher numbers.
    AuthorLabel = 27,
    // handleInfoControl opens the address from the same macro that the row displays, so the shown
    // text and the link's target change together.
    WebPageLink = 28,
    EmailLink = 29,
    // With the two links, one of the three numbers handleInfoControl acts on; the others fall
    // through to its default case and do nothing.
    DonateButton = 80,
    InfoTitleLabel = 90,
    RightsNoticeLabel = 91,
    FreewareLabel = 92,
    // The frame's box spans y 55 to 355 and encloses help texts 101 to 117, the last of which ends
    // at y 350. A line added there needs a taller frame and lower positions for the rows after it.
    FormatHelpFrame = 100,
};

// Each box is left, top, width and height in the client area, which openInfoWindow makes 380 by
// 520. std::to_array takes the length from the rows, so a row can be added without adjusting a
// count, but its number must be unused in both windows. The QUORVEL_ macros joined to neighbouring
// text must be string literals, since the joining happens at compile time. The examples are fixed
// text, not computed: for white both 16-bit bytes are 255, and 255 * 256 + 255 gives the 65535
// shown. A change to a copy format therefore has to be repeated here by hand.
inline constexpr auto InfoControls = std::to_array<platform::ControlRow>({
    {InfoTitleLabel, platform::ControlKind::Text, {5, 5, 190, 15}, "QUORVEL V " QUORVEL_VERSION},
    {RightsNoticeLabel, platform::ControlKind::Text, {5, 20, 240, 15}, QUORVEL_RIGHTS_NOTICE_TEXT},
    {FreewareLabel, platform::ControlKind::Text, {5, 35, 190, 15}, "FREEWARE"},
    {FormatHelpFrame, platform::ControlKind::Frame, {1, 55, 378, 300}, "Format copy to clipboard"},
    {101, platform::ControlKind::Text, {7, 70, 190, 15}, "all examples with white color"},
    {102, platform::ControlKind::Text, {7, 85, 330, 15}, "RGB  -->   255,255,255"},
    {103, platform::ControlKind::Text, {7, 100, 270, 15},
                   "RGB 16bit -->   255,255 (5R 6G 5B) f.i. OLED Display"},
    {104, platform::ControlKind::Text, {7, 115, 270, 15},
                   "16bWord  -->  65535  f.i. TFT_Set_Pen(65535,3)"},
    {105, platform::ControlKind::Text, {7, 130, 270, 15}, "HEX -->   FFFFFF"},
    {106, platform::ControlKind::Text, {7, 145, 270, 15}, "HEX # -->   #FFFFFF"},
    {107, platform::ControlKind::Text, {7, 160, 310, 15},
                   "TFT_ME -->   TFT_RGBToColor16bit(255,255,255) "},
    {108, platform::ControlKind::Text, {7, 180, 310, 15}, "Your string"},
    {109, platform::ControlKind::Text, {7, 195, 350, 15},
                   "wildcards are [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]"},
    {110, platform::ControlKind::Text, {7, 215, 310, 15}, "[R] [G] [B]  --> RED GREEN BLUE"},
    {111, platform::ControlKind::Text, {7, 230, 310, 15},
                   "f.i. color = define [R],[G],[B] -->  color = define 255,255,255"},
    {112, platform::ControlKind::Text, {7, 250, 310, 15}, "[RG16] [GB16]  --> RG Byte GB Byte"},
    {113, platform::ControlKind::Text, {7, 265, 310, 15},
                   "f.i. My STRING IS ([RG16][GB16]) -->  My STRING IS (255255)"},
    {114, platform::ControlKind::Text, {7, 285, 310, 15}, "[16bW]  --> RGByte and GBByte in Word"},
    {115, platform::ControlKind::Text, {7, 300, 310, 15},
                   "f.i. TFT_Set_Pen([16bW], 3)  --> TFT_Set_Pen(65535, 3)"},
    {116, platform::ControlKind::Text, {7, 320, 310, 15},
                   "[H-R] [H-G] [H-B]  --> HEX RED   HEX GREEN  HEX BLUE"},
    {117, platform::ControlKind::Text, {7, 335, 370, 15},
                   "f.i. RED [H-R], GREEN [H-G], BLUE [H-B] -->  RED FF, GREEN FF, BLUE FF"},
    {118, platform::ControlKind::Text, {5, 370, 350, 15},
                   "Suggestion, special wish or bugreport are welcome!"},
    {119, platform::ControlKind::Text, {5, 385, 350, 15}, "More Info on our website."},
    {120, platform::ControlKind::Text, {5, 405, 350, 15},
                   "If you like this programm and you use it on regular basis I would "},
    {121, platform::ControlKind::Text, {5, 420, 300, 15}, "be pleased about a small coffee donation."},
    {122, platform::ControlKind::Text, {5, 440, 200, 15}, "Thank you very much "},
    {AuthorLabel, platform::ControlKind::Text, {5, 470, 510, 15}, QUORVEL_AUTHOR_TEXT},
    {WebPageLink, platform::ControlKind::Link, {5, 485, 240, 15}, "Internet: " QUORVEL_WEB_PAGE_ADDRESS},
    {EmailLink, platform::ControlKind::Link, {5, 500, 190, 15}, "Email: " QUORVEL_EMAIL_ADDRESS},
    {DonateButton, platform::ControlKind::Button, {280, 490, 70, 20}, "DONATE"},
});
