#include "platform/fltk/fonts.h"

#include "platform/fltk/control_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <optional>

namespace platform {

namespace {

constexpr Fl_Fontsize DesignedSize = 11;   // condensed DejaVu: one line in a 14-px box
constexpr Fl_Fontsize SmallestSize = 8;    // below this a cut text reads better than a tiny one

// An option button's round mark is as wide as its caption's size, with 2 px before it and
// 2 px between it and the caption; a frame's caption keeps 8 px from either edge.
constexpr int RadioMarkGaps = 4;
constexpr int FrameCaptionInsets = 2 * 8;

struct CaptionRoom {
    int width = 0;
    int height = 0;
    bool wraps = false;
};

// Where a control draws its caption at `size`; nothing for a text field, whose text scrolls.
std::optional<CaptionRoom> captionRoom(const Fl_Widget& widget, Fl_Fontsize size)
{
    if (dynamic_cast<const Fl_Input_*>(&widget))
        return std::nullopt;
    if (dynamic_cast<const Fl_Round_Button*>(&widget))
        return CaptionRoom{widget.w() - size - RadioMarkGaps, widget.h()};
    if (dynamic_cast<const Fl_Button*>(&widget))
        return CaptionRoom{widget.w() - Fl::box_dw(widget.box()), widget.h() - Fl::box_dh(widget.box())};
    if (dynamic_cast<const GroupFrame*>(&widget))
        return CaptionRoom{widget.w() - FrameCaptionInsets, widget.h()};
    if (dynamic_cast<const TextLabel*>(&widget))
        return CaptionRoom{widget.w(), widget.h(), true};
    if (dynamic_cast<const Link*>(&widget))
        return CaptionRoom{widget.w(), widget.h()};
    return std::nullopt;
}

// Whole lines, losing at most the descenders of the last, as in the designed face. A
// control whose box reaches past the window is cut there by design and not measured.
bool captionFits(const Fl_Widget& widget, const Fl_Window& window, Fl_Fontsize size)
{
    const std::optional<CaptionRoom> room = captionRoom(widget, size);
    if (!room || !widget.label() || !*widget.label() || widget.x() + widget.w() > window.w())
        return true;
    fl_font(widget.labelfont(), size);
    int width = room->wraps ? room->width : 0;
    int height = 0;
    fl_measure(widget.label(), width, height, 0);
    return width <= room->width && height - fl_descent() <= room->height;
}

bool captionsFit(Fl_Group& group, const Fl_Window& window, Fl_Fontsize size)
{
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget& child = *group.child(i);
        if (Fl_Group* inner = child.as_group(); inner && !captionsFit(*inner, window, size))
            return false;
        if (!captionFits(child, window, size))
            return false;
    }
    return true;
}

void resizeCaptions(Fl_Widget& widget, Fl_Fontsize from, Fl_Fontsize to)
{
    if (widget.labelsize() == from)
        widget.labelsize(to);
    if (auto* field = dynamic_cast<Fl_Input_*>(&widget); field && field->textsize() == from)
        field->textsize(to);
    if (Fl_Group* group = widget.as_group()) {
        for (int i = 0; i < group->children(); ++i)
            resizeCaptions(*group->child(i), from, to);
    }
}

}  // namespace

void useLabelFace()
{
    Fl::set_font(FL_HELVETICA, " DejaVu Sans Condensed");
    FL_NORMAL_SIZE = DesignedSize;
}

void fitLabelSize(Fl_Window& window)
{
    XFlush(fl_display);   // what the window has drawn so far shows while fontconfig starts
    Fl_Fontsize size = FL_NORMAL_SIZE;
    while (size > SmallestSize && !captionsFit(window, window, size))
        --size;
    if (size == FL_NORMAL_SIZE)
        return;
    for (Fl_Window* open = Fl::first_window(); open; open = Fl::next_window(open)) {
        resizeCaptions(*open, FL_NORMAL_SIZE, size);
        open->redraw();
    }
    if (!window.shown())
        resizeCaptions(window, FL_NORMAL_SIZE, size);
    FL_NORMAL_SIZE = size;
}

}  // namespace platform
