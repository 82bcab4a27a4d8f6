// The main window's six readout labels as the screen shows them. Every loop pass writes
// them again, so a single read may catch a label cleared and not yet written; and after a
// pointer move the labels may still show an older pass. So they are read only once the
// program has handled the move, and only once every label shows its text.
#pragma once

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_run.h"

// The labels' client area: the three channels, hexadecimal, the byte pair and the word,
// with the captions between them.
inline constexpr ScreenRect ReadoutLabels{250, 14, 75, 110};

// Every value label of a block of ReadoutLabels shows dark glyphs: written, and not in the
// grey of a disabled window.
bool readoutShowsText(const ScreenBlock& readout);

// Waits until the readout labels show `expected`; else says what they show. For a readout
// unlike the one shown before the step, so that it cannot pass before the program has
// taken the step.
testing::AssertionResult readoutShows(const PickerRun& run, const ScreenBlock& expected);

// The readout once the program has handled everything sent to it before, the pointer's
// position included: the info window is opened from the keyboard and closed again (see
// program_sentinel.h; INFO must hold the keyboard focus). Nothing when that fails.
std::optional<ScreenBlock> handledReadout(const PickerRun& run);
