/*
 * Turns clicks and retyping into pointer moves, button clicks and key presses on the run's
 * display; retyping begins with the clearing step, whose own click aims at the field.
 */
#include "picker_controls.h"

#include "text_typing.h"
#include "x_input.h"

#include <X11/keysym.h>

void clickAt(const PickerRun& run, ClientPoint point)
{
    run.movePointerTo(point);
    EXPECT_TRUE(clickButton(run.display())) << "the click at " << point << " was never let through";
}

void clearTemplate(const PickerRun& run)
{
    clickAt(run, controlCentre(TemplateField));
    pressKeys(run.display(), {XK_Control_L, XK_a});
    pressKeys(run.display(), {XK_BackSpace});
}

bool replaceTemplate(const PickerRun& run, std::string_view text)
{
    clearTemplate(run);
    return typeText(run.display(), text);
}
