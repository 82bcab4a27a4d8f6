// Saves a picture of the running picker, frame included, for the documentation:
// starts it on a private X server, picks one swatch so the marker and the copied text
// show, and has ImageMagick's `import` cut the window out of the screen.
#include "picker_run.h"   // first: it brings GoogleTest in before Xlib's macros

#include "control_pixels.h"
#include "window_lookup.h"
#include "x_input.h"

#include <iostream>

namespace {

// Row 4, column 9 (FF8000): its marker's centre, and the rim's top 3 pixels above it.
constexpr ClientPoint Picked = swatchCentre(4, 9);

bool pickShows(const PickerRun& run)
{
    return run.pixelAt(Picked.x, Picked.y) == Rgb{255, 255, 255} && run.pixelAt(Picked.x, Picked.y - 3) == Rgb{0, 0, 0} &&
           showsTextOn(run.blockAt(controlBox(LastCopyLabel)), run.pixelAt(PanelBackground.x, PanelBackground.y));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quorvel_screenshot OUTPUT.png\n";
        return 2;
    }
    PickerRun run;
    if (const testing::AssertionResult shown = run.waitForMainWindow(); !shown) {
        std::cerr << "quorvel_screenshot: " << shown.message() << '\n';
        return 1;
    }
    run.movePointerTo(Picked);
    clickButton(run.display());
    if (!waitUntil([&] { return pickShows(run); }, 10s)) {
        std::cerr << "quorvel_screenshot: the pick never showed its marker and copied text\n";
        return 1;
    }

    const std::optional<ScreenRect> frame = frameArea(run.display(), run.mainWindow());
    const ScreenRect area = frame.value_or(run.client());
    const std::string geometry = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
                                 std::to_string(area.x) + "+" + std::to_string(area.y);
    const pid_t import =
        startProgram(run.server(), {"import", "-window", "root", "-crop", geometry, "+repage", argv[1]});
    if (waitForExit(import, 30s) != 0) {
        std::cerr << "quorvel_screenshot: import failed\n";
        return 1;
    }
    std::cout << "saved " << argv[1] << '\n';
    return 0;
}
