// A running picker with another program beside it: clicks that wait only for the window
// manager, a template pasted into the field as a user pastes it, picks known to have
// copied, the clipboard read by that other program, and the grid as it must look.
// For the reliability tests, which drive the program hard through these steps.
#pragma once

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "clipboard_client.h"
#include "clipboard_watch.h"
#include "fake_link_handler.h"
#include "picker_controls.h"
#include "picker_run.h"

#include <string>
#include <vector>

inline constexpr auto LargeTransferTimeout = 30s;

// `unit` repeated until the text has at least `bytes` bytes.
std::string repeatedTo(const std::string& unit, std::size_t bytes);
// Where two long texts first differ, so a failure does not print megabytes.
testing::AssertionResult sameText(const std::string& actual, const std::string& expected);

class PickerFixture : public testing::Test {
protected:
    // `programEnvironment`: "NAME=value" entries added to the program's environment, besides
    // the PATH that finds the fake link handler.
    explicit PickerFixture(std::vector<std::string> programEnvironment = {})
        : run({}, withFakeLinkHandler(std::move(programEnvironment)))
    {
    }
    void SetUp() override;

    // As a user does it: select all in the field, delete, paste from another program.
    testing::AssertionResult pasteTemplate(const std::string& text);
    // A click on the swatch, and the clipboard taken by it.
    testing::AssertionResult pick(int row, int column);
    testing::AssertionResult clipboardHolds(const std::string& expected);
    // The whole grid shows the palette with one marker, on the swatch of (row, column).
    testing::AssertionResult gridShowsMarkerOn(int row, int column);

    FakeLinkHandler links;   // DONATE opens no browser here; made before the run that uses it
    PickerRun run;
    ClipboardClient peer{run.server().displayName};
    ClipboardWatch watch{run.server().displayName};

private:
    std::vector<std::string> withFakeLinkHandler(std::vector<std::string> environment) const
    {
        environment.push_back(links.pathEntry());
        return environment;
    }
};
