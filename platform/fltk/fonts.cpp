#include "platform/fltk/fonts.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <string_view>

namespace platform {

namespace {

constexpr Fl_Fontsize DesignedSize = 11;   // condensed DejaVu: one line in a 14-px box
constexpr Fl_Fontsize SmallestSize = 8;    // below this a cut text reads better than a tiny one

// An option button's round mark is as wide as its caption's size, with 2 px before it and
// 2 px between it and the caption.
constexpr int RadioMarkGaps = 4;

struct TightCaption {
    std::string_view text;
    int boxWidth;
    bool besideRadioMark = false;
};

// The captions of both windows with the least room to spare. A wrapped text is given by its
// widest line as the layout breaks it: more lines than that would not fit the box's height.
constexpr TightCaption TightCaptions[] = {
    {"Your String", 70, true},
    {"RGB16bit", 50},
    {"left click to", 55},    // "Copy with / left click to / clipboard"
    {"Window after", 70},     // "Minimize / Window after / color click"
    {"wildcards are [R] [G] [B] - [RG16] [GB16] - [16bW] - [H-R] [H-G] [H-B]", 350},
    {"f.i. RED [H-R], GREEN [H-G], BLUE [H-B] -->  RED FF, GREEN FF, BLUE FF", 370},
    {"If you like this programm and you use it on regular basis I would ", 350},
    {"f.i. color = define [R],[G],[B] -->  color = define 255,255,255", 310},
    {"RGB 16bit -->   255,255 (5R 6G 5B) f.i. OLED Display", 270},
};

bool captionsFit(Fl_Fontsize size)
{
    fl_font(FL_HELVETICA, size);
    for (const TightCaption& caption : TightCaptions) {
        const int room = caption.boxWidth - (caption.besideRadioMark ? size + RadioMarkGaps : 0);
        if (fl_width(caption.text.data(), static_cast<int>(caption.text.size())) > room)
            return false;
    }
    return true;
}

Fl_Fontsize fittingSize()
{
    Fl_Fontsize size = DesignedSize;
    while (size > SmallestSize && !captionsFit(size))
        --size;
    return size;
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

bool fitted = false;

}  // namespace

void useLabelFace()
{
    Fl::set_font(FL_HELVETICA, " DejaVu Sans Condensed");
    FL_NORMAL_SIZE = DesignedSize;
}

void fitLabelSize(Fl_Window& window)
{
    if (fitted)
        return;
    fitted = true;
    XFlush(fl_display);   // what the window has drawn so far shows while fontconfig starts
    const Fl_Fontsize size = fittingSize();
    if (size == FL_NORMAL_SIZE)
        return;
    resizeCaptions(window, FL_NORMAL_SIZE, size);
    FL_NORMAL_SIZE = size;
}

}  // namespace platform
