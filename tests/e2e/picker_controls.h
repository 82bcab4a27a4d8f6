// The steps a user takes with the picker's controls: a click that waits until the window
// manager has let it through, and emptying or retyping the template field. Where the
// controls lie is in picker_layout.h.
#pragma once

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "picker_layout.h"
#include "picker_run.h"

#include <string_view>

// Clicks at a point of the main window; returns once the window manager has let the click
// through (see clickButton), never waiting for the program, so that clicks made one after
// another reach it as fast as a user can make them.
void clickAt(const PickerRun& run, ClientPoint point);
// Clicks into the template field, selects all of it and deletes it.
void clearTemplate(const PickerRun& run);
// Clears the template field and types `text` in its place; false when a character has no
// key on the server.
bool replaceTemplate(const PickerRun& run, std::string_view text);
