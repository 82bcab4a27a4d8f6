#include "info/info_window.h"

#include "build_settings.h"
#include "image/app_icon.h"
#include "platform/platform.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

using platform::ControlKind;

// Fixed, and apart from the main window's numbers: both windows share one number space.
// The help texts are numbered by their line; the gaps are numbers no control uses.
enum ControlNumber : int {
    AuthorLabel = 27,
    WebPageLink = 28,
    EmailLink = 29,
    DonateButton = 80,
    InfoTitleLabel = 90,
    RightsNoticeLabel = 91,
    FreewareLabel = 92,
    FormatHelpFrame = 100,
};

struct InfoControlRow {
    int number;
    ControlKind kind;
    platform::Box box;
    std::string_view text;   // runs of spaces and trailing spaces belong to the text
};

// The pointer lies this far right of and below the frame's top-left corner once it opens.
constexpr int PointerOffsetX = 360;
constexpr int PointerOffsetY = 500;

constexpr std::array InfoControls{
    InfoControlRow{InfoTitleLabel, ControlKind::Text, {5, 5, 190, 15}, "QUORVEL V " QUORVEL_VERSION},
    InfoControlRow{RightsNoticeLabel, ControlKind::Text, {5, 20, 240, 15}, QUORVEL_RIGHTS_NOTICE_TEXT},
    InfoControlRow{FreewareLabel, ControlKind::Text, {5, 35, 190, 15}, "FREEWARE"},
    InfoControlRow{FormatHelpFrame, ControlKind::Frame, {1, 55, 378, 300}, "Format copy to clipboard"},
    InfoControlRow{101, ControlKind::Text, {7, 70, 190, 15}, "all examples with white color"},
    InfoControlRow{102, ControlKind::Text, {7, 85, 330, 15}, "RGB  -->   255,255,255"},
    InfoControlRow{103, ControlKind::Text, {7, 100, 270, 15}, "RGB 16bit -->   255,255 (5R 6G 5B) f.i. OLED Display"},
    InfoControlRow{104, ControlKind::Text, {7, 115, 270, 15}, "16bWord  -->  65535  f.i. TFT_Set_Pen(65535,3)"},
    InfoControlRow{105, ControlKind::Text, {7, 130, 270, 15}, "HEX -->   FFFFFF"},
    InfoControlRow{106, ControlKind::Text, {7, 145, 270, 15}, "HEX # -->   #FFFFFF"},
    InfoControlRow{107, ControlKind::Text, {7, 160, 310, 15}, "TFT_ME -->   TFT_RGBToColor16bit(255,255,255) "},
    InfoControlRow{108, ControlKind::Text, {7, 180, 310, 15}, "Your string"},
    InfoControlRow{109, ControlKind::Text, {7, 195, 350, 15},
                   "wildcards are [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]"},
    InfoControlRow{110, ControlKind::Text, {7, 215, 310, 15}, "[R] [G] [B]  --> RED GREEN BLUE"},
    InfoControlRow{111, ControlKind::Text, {7, 230, 310, 15},
                   "f.i. color = define [R],[G],[B] -->  color = define 255,255,255"},
    InfoControlRow{112, ControlKind::Text, {7, 250, 310, 15}, "[RG16] [GB16]  --> RG Byte GB Byte"},
    InfoControlRow{113, ControlKind::Text, {7, 265, 310, 15},
                   "f.i. My STRING IS ([RG16][GB16]) -->  My STRING IS (255255)"},
    InfoControlRow{114, ControlKind::Text, {7, 285, 310, 15}, "[16bW]  --> RGByte and GBByte in Word"},
    InfoControlRow{115, ControlKind::Text, {7, 300, 310, 15}, "f.i. TFT_Set_Pen([16bW], 3)  --> TFT_Set_Pen(65535, 3)"},
    InfoControlRow{116, ControlKind::Text, {7, 320, 310, 15}, "[H-R] [H-G] [H-B]  --> HEX RED   HEX GREEN  HEX BLUE"},
    InfoControlRow{117, ControlKind::Text, {7, 335, 370, 15},
                   "f.i. RED [H-R], GREEN [H-G], BLUE [H-B] -->  RED FF, GREEN FF, BLUE FF"},
    InfoControlRow{118, ControlKind::Text, {5, 370, 350, 15}, "Suggestion, special wish or bugreport are welcome!"},
    InfoControlRow{119, ControlKind::Text, {5, 385, 350, 15}, "More Info on our website."},
    InfoControlRow{120, ControlKind::Text, {5, 405, 350, 15},
                   "If you like this programm and you use it on regular basis I would "},
    InfoControlRow{121, ControlKind::Text, {5, 420, 300, 15}, "be pleased about a small coffee donation."},
    InfoControlRow{122, ControlKind::Text, {5, 440, 200, 15}, "Thank you very much "},
    InfoControlRow{AuthorLabel, ControlKind::Text, {5, 470, 510, 15}, QUORVEL_AUTHOR_TEXT},
    InfoControlRow{WebPageLink, ControlKind::Link, {5, 485, 240, 15}, "Internet: " QUORVEL_WEB_PAGE_ADDRESS},
    InfoControlRow{EmailLink, ControlKind::Link, {5, 500, 190, 15}, "Email: " QUORVEL_EMAIL_ADDRESS},
    InfoControlRow{DonateButton, ControlKind::Button, {280, 490, 70, 20}, "DONATE"},
};

}  // namespace

// A second INFO press handled before the window shows (a burst of clicks) finds it open:
// one window, and the owner stays disabled while it is up.
void openInfoWindow(int owner)
{
    if (platform::isWindowOpen(InfoWindow))
        return;
    platform::disableWindow(owner);
    const platform::Point pointer = platform::pointerOnScreen();
    const platform::WindowLayout layout{
        .outerX = pointer.x - PointerOffsetX, .outerY = pointer.y - PointerOffsetY,
        .clientWidth = 380, .clientHeight = 520, .title = "INFO - QUORVEL",
        .hasMinimizeMaximize = false, .escapeRequestsClose = true,
        .drawIcons = [] { return platform::windowIconsOf(drawAppIcons()); }, .owner = owner};
    // Without the window there would be nothing to close: the owner must not stay disabled.
    if (!platform::openWindow(InfoWindow, layout)) {
        platform::enableWindow(owner);
        return;
    }
    for (const InfoControlRow& row : InfoControls)
        platform::createControl(InfoWindow, row.number, row.kind, row.box, row.text);
}

void handleInfoControl(int control)
{
    switch (control) {
    case WebPageLink:
        platform::openLink(QUORVEL_WEB_PAGE_ADDRESS);
        break;
    case EmailLink:
        platform::openLink("mailto:" QUORVEL_EMAIL_ADDRESS);
        break;
    case DonateButton:
        platform::openLink(QUORVEL_DONATION_PAGE_ADDRESS);
        break;
    default:
        break;
    }
}

void closeInfoWindow(int owner)
{
    platform::closeWindow(InfoWindow);
    platform::activateWindow(owner);
    platform::enableWindow(owner);
}
