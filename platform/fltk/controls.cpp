// Controls by number: creation into a window, option runs as exclusive groups, texts,
// option states and field contents, and their activity as control events.
#include "platform/fltk/control_widgets.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/top_window.h"

#include <FL/Fl_Group.H>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace platform {

namespace {

struct Control {
    int window = -1;
    ControlKind kind = ControlKind::Text;
    Fl_Widget* widget = nullptr;   // owned by its window
};

std::map<int, Control> controls;

void* tagOf(int control)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(control));
}

void reportActivity(Fl_Widget* widget)
{
    const int control = static_cast<int>(reinterpret_cast<std::intptr_t>(widget->user_data()));
    const auto found = controls.find(control);
    if (found == controls.end())
        return;
    const bool field = found->second.kind == ControlKind::StringField;
    raiseEvent(ControlEvent, found->second.window, control, field ? static_cast<Fl_Input*>(widget)->value() : "");
}

void onCallback(Fl_Widget* widget, void*)
{
    reportActivity(widget);
}

Fl_Widget* makeWidget(ControlKind kind, const Box& box)
{
    switch (kind) {
    case ControlKind::Button:
        return new PushButton(box.x, box.y, box.width, box.height);
    case ControlKind::OptionButton: {
        auto* option = new OptionButton(box.x, box.y, box.width, box.height);
        option->type(FL_RADIO_BUTTON);
        option->when(FL_WHEN_RELEASE_ALWAYS);   // a click on the option already on counts too
        return option;
    }
    case ControlKind::Text:
        return new TextLabel(box.x, box.y, box.width, box.height);
    case ControlKind::StringField:
        return new StringField(box.x, box.y, box.width, box.height, reportActivity);
    case ControlKind::Frame:
        return new GroupFrame(box.x, box.y, box.width, box.height);
    case ControlKind::Link:
        return new Link(box.x, box.y, box.width, box.height, reportActivity);
    }
    return nullptr;
}

// Radio buttons are exclusive within their parent group, so each run of option buttons
// gets a group of its own that grows to cover them (it must contain them to pass clicks on).
Fl_Group& optionRunFor(TopWindow& window, const Box& box)
{
    Fl_Group* run = window.optionRun;
    if (!run) {
        run = new Fl_Group(box.x, box.y, box.width, box.height);
        run->end();
        window.add(run);
        window.optionRun = run;
    }
    const int left = std::min(run->x(), box.x);
    const int top = std::min(run->y(), box.y);
    const int right = std::max(run->x() + run->w(), box.x + box.width);
    const int bottom = std::max(run->y() + run->h(), box.y + box.height);
    run->Fl_Widget::resize(left, top, right - left, bottom - top);   // the buttons stay put
    return *run;
}

void showText(const Control& control, std::string_view text)
{
    if (control.kind == ControlKind::StringField) {
        auto* field = static_cast<Fl_Input*>(control.widget);
        field->value(text.data(), static_cast<int>(text.size()));
        field->position(0);   // show the text from its start
        return;
    }
    if (control.kind == ControlKind::Text) {
        static_cast<TextLabel*>(control.widget)->replaceText(text);
        return;
    }
    // Every caption lies inside its control, so this damages the control (and, for one
    // without a box, the window behind it): the new caption is drawn at the next flush.
    control.widget->copy_label(std::string(text).c_str());
}

bool showsText(const Control& control, std::string_view text)
{
    const char* shown = control.kind == ControlKind::StringField
                            ? static_cast<Fl_Input*>(control.widget)->value()
                            : control.widget->label();
    return (shown ? std::string_view(shown) : std::string_view()) == text;
}

const Control* findControl(int control, ControlKind kind)
{
    const auto found = controls.find(control);
    return found != controls.end() && found->second.kind == kind ? &found->second : nullptr;
}

}  // namespace

bool createControl(int window, int control, ControlKind kind, Box box, std::string_view text)
{
    TopWindow* parentWindow = topWindow(window);
    if (!parentWindow || controls.contains(control) || box.width <= 0 || box.height <= 0)
        return false;
    Fl_Group* parent = parentWindow;
    if (kind == ControlKind::OptionButton)
        parent = &optionRunFor(*parentWindow, box);
    else
        parentWindow->optionRun = nullptr;

    Fl_Group::current(nullptr);
    Fl_Widget* widget = makeWidget(kind, box);
    widget->callback(onCallback, tagOf(control));
    parent->add(widget);
    const Control& created = controls[control] = {window, kind, widget};
    showText(created, text);
    widget->redraw();
    return true;
}

void forgetControlsOf(int window)
{
    std::erase_if(controls, [window](const auto& entry) { return entry.second.window == window; });
}

void setControlText(int control, std::string_view text)
{
    const auto found = controls.find(control);
    if (found != controls.end() && !showsText(found->second, text))
        showText(found->second, text);
}

void setOptionOn(int control)
{
    if (const Control* option = findControl(control, ControlKind::OptionButton))
        static_cast<Fl_Button*>(option->widget)->setonly();
}

bool isOptionOn(int control)
{
    const Control* option = findControl(control, ControlKind::OptionButton);
    return option && static_cast<Fl_Button*>(option->widget)->value() != 0;
}

std::string fieldText(int control)
{
    const Control* field = findControl(control, ControlKind::StringField);
    return field ? std::string(static_cast<Fl_Input*>(field->widget)->value()) : std::string();
}

}  // namespace platform
