#include "platform/fltk/control_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <limits>

namespace {

constexpr int FrameCaptionInset = 8;   // from the frame's left edge to its caption
const Fl_Color LinkHoverColor = fl_rgb_color(0, 0, 255);

// draw_symbols 0: "@" is a character like any other.
void drawLiteral(const Fl_Label* label, int x, int y, int width, int height, Fl_Align align)
{
    fl_font(label->font, label->size);
    fl_color(label->color);
    fl_draw(label->value, x, y, width, height, align, label->image, 0);
}

void measureLiteral(const Fl_Label* label, int& width, int& height)
{
    fl_font(label->font, label->size);
    fl_measure(label->value, width, height, 0);
}

}  // namespace

void registerLiteralLabels()
{
    Fl::set_labeltype(LiteralLabel, drawLiteral, measureLiteral);
}

void EdgeText::draw()
{
    draw_box();
    draw_label(x(), y(), w(), h(), align());
}

TextLabel::TextLabel(int x, int y, int width, int height) : EdgeText(x, y, width, height)
{
    box(FL_FLAT_BOX);
    align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
}

GroupFrame::GroupFrame(int x, int y, int width, int height) : Literal(x, y, width, height)
{
    box(FL_NO_BOX);
}

void GroupFrame::draw()
{
    fl_font(labelfont(), labelsize());
    const int captionHeight = fl_height();
    const int edgeY = y() + captionHeight / 2;
    draw_box(FL_ENGRAVED_FRAME, x(), edgeY, w(), h() - (edgeY - y()), color());
    int captionWidth = 0;
    int measuredHeight = 0;
    measure_label(captionWidth, measuredHeight);
    captionWidth = std::min(captionWidth, w() - 2 * FrameCaptionInset);
    if (captionWidth <= 0)
        return;
    fl_color(color());
    fl_rectf(x() + FrameCaptionInset - 2, y(), captionWidth + 4, captionHeight);
    draw_label(x() + FrameCaptionInset, y(), captionWidth, captionHeight,
               FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
}

Link::Link(int x, int y, int width, int height, ActivityCallback onRelease)
    : EdgeText(x, y, width, height), onRelease_(onRelease)
{
    box(FL_FLAT_BOX);
    align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    labelcolor(FL_BLACK);
    clear_visible_focus();
}

void Link::hover(bool over)
{
    const Fl_Color wanted = over ? LinkHoverColor : FL_BLACK;
    if (labelcolor() == wanted)
        return;
    labelcolor(wanted);
    redraw();
    if (window())
        window()->cursor(over ? FL_CURSOR_HAND : FL_CURSOR_DEFAULT);
}

int Link::handle(int event)
{
    switch (event) {
    case FL_ENTER:
        hover(true);
        return 1;
    case FL_LEAVE:
        hover(false);
        return 1;
    case FL_MOVE:
        return 1;
    case FL_PUSH:
        return Fl::event_button() == FL_LEFT_MOUSE ? 1 : 0;
    case FL_DRAG:
        hover(Fl::event_inside(this) != 0);
        return 1;
    case FL_RELEASE:
        hover(Fl::event_inside(this) != 0);
        if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_inside(this))
            onRelease_(this);
        return 1;
    default:
        return 0;
    }
}

StringField::StringField(int x, int y, int width, int height, ActivityCallback onFocusChange)
    : Fl_Input(x, y, width, height), onFocusChange_(onFocusChange)
{
    maximum_size(std::numeric_limits<int>::max());
    when(FL_WHEN_CHANGED);
}

int StringField::handle(int event)
{
    // Fl_Input drops trailing spaces from a paste into a one-line field; a template keeps
    // every character it was given.
    if (event == FL_PASTE && !readonly() && Fl::event_length() > 0) {
        replace(position(), mark(), Fl::event_text(), Fl::event_length());
        return 1;
    }
    const int handled = Fl_Input::handle(event);
    if ((event == FL_FOCUS && handled) || event == FL_UNFOCUS)
        onFocusChange_(this);
    return handled;
}
