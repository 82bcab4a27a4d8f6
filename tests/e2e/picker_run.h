// One run of the picker on a private X server under openbox (or another window manager, or
// none): starts both, finds the main window, reads and points in its client coordinates,
// and on destruction ends only what it started. What a test then checks is up to the test.
#pragma once

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_layout.h"
#include "screen.h"
#include "x_session.h"

#include <string>
#include <vector>

class PickerRun {
public:
    // Starts the server (Xvfb with `xvfbArgs` added) and the program on it, with the
    // "NAME=value" entries of `programEnvironment` added to its environment.
    explicit PickerRun(const std::vector<std::string>& xvfbArgs = {},
                       const std::vector<std::string>& programEnvironment = {},
                       WindowManager manager = WindowManager::Openbox);
    explicit PickerRun(WindowManager manager) : PickerRun({}, {}, manager) {}
    ~PickerRun();
    PickerRun(const PickerRun&) = delete;
    PickerRun& operator=(const PickerRun&) = delete;

    bool started() const { return pid_ > 0; }
    // True once the main window is mapped and drawn whole: the grid shows its pure red
    // swatch, INFO (the first control) stands drawn, and so does the caption of the last-copy
    // frame, the last control drawn with anything to show.
    testing::AssertionResult waitForMainWindow();

    const XServer& server() const { return server_; }
    Display* display() const { return server_.display; }
    pid_t pid() const { return pid_; }
    Window mainWindow() const { return mainWindow_; }
    const ScreenRect& client() const { return client_; }   // main window's client area on screen

    void movePointerTo(int clientX, int clientY) const;
    void movePointerTo(ClientPoint point) const { movePointerTo(point.x, point.y); }
    Rgb pixelAt(int clientX, int clientY) const;
    ScreenBlock blockAt(const ScreenRect& clientArea) const;
    // The exit code once the program has ended by itself.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // True once the program has used no CPU and made no context switch for `quietFor`. Only
    // for tests of sleeping itself: every other wait is for what must appear.
    bool waitUntilIdle(std::chrono::milliseconds quietFor = 250ms) const;

private:
    XServer server_;
    pid_t pid_ = -1;
    Window mainWindow_ = None;
    ScreenRect client_;
};
