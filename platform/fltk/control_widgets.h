// The FLTK widgets behind each control kind. Every caption shows literally: no "@"
// symbols, no "&" shortcuts. Widgets report activity through a callback given at
// creation; which control and window that is stays with controls.cpp.
#pragma once

#include "platform/fltk/fltk_internals.h"
#include "platform/fltk/pasted_text.h"
#include "platform/platform.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Round_Button.H>

#include <string_view>

using ActivityCallback = void (*)(Fl_Widget* widget);

// Installs the label type that draws captions as plain text; call once before widgets exist.
void registerLiteralLabels();
inline constexpr Fl_Labeltype LiteralLabel = FL_FREE_LABELTYPE;

template <class Widget>
class Literal : public Widget {
public:
    Literal(int x, int y, int width, int height) : Widget(x, y, width, height)
    {
        this->clear_flag(Widget::SHORTCUT_LABEL);
        this->labeltype(LiteralLabel);
    }
};

// FLTK holds back pointer motion that arrives together with the release, so the button
// would not know the pointer left it: the release first updates it as a drag would.
// Enter and keypad Enter press a focused button as Space does.
template <class Button>
class ClickButton : public Literal<Button> {
public:
    using Literal<Button>::Literal;

    int handle(int event) override
    {
        if (event == FL_RELEASE)
            Literal<Button>::handle(FL_DRAG);
        const bool enter = Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
        if (event == FL_KEYBOARD && enter && Fl::focus() == this) {
            const platform::KeyReadAs space(' ');
            return Literal<Button>::handle(event);
        }
        return Literal<Button>::handle(event);
    }
};

using PushButton = ClickButton<Fl_Button>;
using OptionButton = ClickButton<Fl_Round_Button>;

// Text drawn from the very edge of its box: FLTK's usual 3-pixel inset would cost the
// narrow readout boxes a digit.
class EdgeText : public Literal<Fl_Box> {
public:
    using Literal<Fl_Box>::Literal;
    void draw() override;
};

// Static text: no border, top-left, wrapped at word boundaries, clipped to its box.
// Its flat background lets a shorter new text cover the old one.
class TextLabel : public EdgeText {
public:
    TextLabel(int x, int y, int width, int height);
    // Takes a copy of `text` (up to a NUL) as the caption and shows it.
    void replaceText(std::string_view text);
    void draw() override;

private:
    bool drawn_ = false;   // its window has been drawn with it, at the size fitted then
};

// An etched rectangle with its caption set into the top edge at the left.
class GroupFrame : public Literal<Fl_Box> {
public:
    GroupFrame(int x, int y, int width, int height);
    void draw() override;
};

// One line of black text that turns blue under the pointer and reports each left
// release over it. It takes no keyboard focus.
class Link : public EdgeText {
public:
    Link(int x, int y, int width, int height, ActivityCallback onRelease);
    int handle(int event) override;
    void reportRelease() { onRelease_(this); }   // a release over it after a press elsewhere

private:
    void hover(bool over);
    ActivityCallback onRelease_;
};

// Single-line field that also reports gaining and losing the keyboard focus, and takes a
// pasted text whole, trailing spaces included. Every paste (Ctrl+V, Shift+Insert, the middle
// button, a drop) reads the text with our own requestor (pasted_text.h), never FLTK's;
// it holds at most platform::MostFieldBytes. A copy or cut (Ctrl+C, Ctrl+Insert, Ctrl+X,
// Shift+Delete) goes to the program's clipboard owner, so it outlives the program.
class StringField : public Fl_Input {
public:
    StringField(int x, int y, int width, int height, ActivityCallback onFocusChange);
    int handle(int event) override;

private:
    void copySelection(bool cutToo);
    void pasteFrom(platform::PasteSource source);
    void insertPasted(std::string_view text);

    ActivityCallback onFocusChange_;
};
