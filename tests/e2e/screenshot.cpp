// Saves a picture of the running picker, frame included, for the documentation:
// starts it on a private X server, picks one swatch so the marker and the copied text
// show, and has ImageMagick's `import` cut the window out of the screen.
#include "picker_run.h"
#include "window_lookup.h"
#include "x_input.h"

#include <iostream>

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
    run.movePointerTo(6 + 13 * 9, 6 + 13 * 4);   // row 4, column 9: FF8000
    clickButton(run.display());
    run.waitUntilIdle();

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
