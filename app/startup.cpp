#include "app/startup.h"

#include "info/info_window.h"
#include "picker/main_window.h"
#include "picker/swatch_grid.h"
#include "platform/platform.h"

#include <cstdio>

// The picker is driven by pointer and keyboard and draws through accelerated rendering:
// without any of them it could show a window nobody can use, so it says so instead.
static bool servicesAvailable()
{
    return platform::checkGraphicsService() && platform::checkKeyboard() && platform::checkMouse();
}

static void showError(const char* text)
{
    platform::showMessageBox("Error", text);
}

StartupResult startUp(LoopState& state)
{
    if (!platform::openDisplay()) {
        // No window system: no box can be shown, so the message goes to standard error.
        std::fprintf(stderr, "quorvel: %s (no X display)\n", ServicesMissingMessage);
        return StartupResult::NoDisplay;
    }
    if (!servicesAvailable()) {
        showError(ServicesMissingMessage);
        return StartupResult::ServicesMissing;
    }
    if (!openMainWindow())
        return StartupResult::NoMainWindow;
    buildPaletteImage(state.picker);
    createControlPanel(state.picker.choices);
    // A 1x1 accelerated child proves that rendering works in this very window.
    if (!platform::openAcceleratedScreen(MainWindow, 0, 0, 1, 1)) {
        showError(NoScreenMessage);
        return StartupResult::NoScreen;
    }
    state.quitRequested = false;
    return StartupResult::Running;
}

void endRun()
{
    platform::closeWindow(InfoWindow);
    platform::closeWindow(MainWindow);
    platform::closeServices();
}

int exitCodeOf(StartupResult result)
{
    if (const int signal = platform::endingSignal())
        return 128 + signal;   // as shells report a process that a signal ended
    return result == StartupResult::Running ? 0 : 1;
}
