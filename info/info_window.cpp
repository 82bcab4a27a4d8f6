#include "info/info_window.h"

#include "build_settings.h"
#include "palette/app_icon.h"
#include "info/info_window_layout.h"
#include "platform/platform.h"

namespace {

// The pointer lies this far right of and below the frame's top-left corner once it opens.
constexpr int PointerOffsetX = 360;
constexpr int PointerOffsetY = 500;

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
        .clientWidth = 380, .clientHeight = 520, .title = InfoWindowTitle,
        .hasMinimizeMaximize = false, .escapeRequestsClose = true,
        .drawIcons = [] { return platform::windowIconsOf(drawAppIcons()); }, .owner = owner};
    // Without the window there would be nothing to close: the owner must not stay disabled.
    if (!platform::openWindow(InfoWindow, layout)) {
        platform::enableWindow(owner);
        return;
    }
    for (const platform::ControlRow& row : InfoControls)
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
