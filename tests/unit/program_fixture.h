// Runs the program's start-up against the headless desktop, then single loop passes
// with scripted events, and frees everything afterwards.
#pragma once

#include "app/event_loop.h"
#include "app/startup.h"
#include "info/info_window.h"
#include "picker/main_window.h"
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::reset();
        ASSERT_EQ(startUp(state), StartupResult::Running);
    }

    void TearDown() override { endRun(); }

    // One pass that fetches `event`, with the pointer at `pointer` (main window client coordinates).
    void pass(int code, int window = 0, int control = 0, std::optional<platform::Point> pointer = std::nullopt)
    {
        headless::queue({code, window, control, pointer});
        runPass(state);
    }

    // A motion or a click of the main window, which says where it happened as the server's do.
    void moveTo(int x, int y) { passSaying(MotionCode, {x, y}); }
    void clickAt(int x, int y) { passSaying(platform::LeftClickEvent, {x, y}); }

    void passSaying(int code, platform::Point pointer)
    {
        headless::queue({code, MainWindow, 0, pointer, pointer});
        runPass(state);
    }

    static std::string text(int control)
    {
        const headless::ControlRecord* record = headless::control(control);
        return record ? record->text : "<absent>";
    }

    static constexpr int MotionCode = 106;   // any code above the three named events
    LoopState state;
};
