#include "picker_controls.h"

#include "text_typing.h"
#include "x_input.h"

#include <X11/keysym.h>

std::ostream& operator<<(std::ostream& out, Point point)
{
    return out << "(" << point.x << ", " << point.y << ")";
}

void clickAt(const PickerRun& run, Point point)
{
    run.movePointerTo(point.x, point.y);
    EXPECT_TRUE(clickButton(run.display())) << "the click at " << point << " was never let through";
}

bool replaceTemplate(const PickerRun& run, std::string_view text)
{
    clickAt(run, TemplateField);
    pressKeys(run.display(), {XK_Control_L, XK_a});
    pressKeys(run.display(), {XK_BackSpace});
    return typeText(run.display(), text);
}
