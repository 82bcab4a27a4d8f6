#include "platform/fltk/control_widgets.h"

#include "platform/fltk/character_widths.h"
#include "platform/fltk/fltk_internals.h"
#include "platform/fltk/layer.h"
#include "platform/fltk/visible_lines.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr int FrameCaptionInset = 8;   // from the frame's left edge to its caption
const Fl_Color LinkHoverColor = fl_rgb_color(0, 0, 255);

// A whole line of a long text would overrun what the X server takes in one request and the
// 16-bit coordinates: only the lines and characters that can show are laid out and drawn.
std::vector<platform::VisibleLine> linesOf(const char* text, int width, int mostLines, bool wrap)
{
    return platform::visibleLines(text ? text : "", {static_cast<double>(width), mostLines, wrap},
                                  platform::characterWidth);
}

// Symbols off: "@" is a character like any other. Laid out as fl_draw() lays out labels;
// a text with more lines than its box holds shows from its first line on. A text that fits
// its box is drawn without setting a clip, which costs the X server two requests a caption.
void drawLiteral(const Fl_Label* label, int x, int y, int width, int height, Fl_Align align)
{
    fl_font(label->font, label->size);
    fl_color(label->color);
    const int lineHeight = fl_height();
    const int linesThatFit = std::max(1, (height + lineHeight - 1) / lineHeight);
    std::vector<platform::VisibleLine> lines =
        linesOf(label->value, width, linesThatFit + 1, (align & FL_ALIGN_WRAP) != 0);
    if (static_cast<int>(lines.size()) > linesThatFit) {
        lines.resize(linesThatFit);
        align = (align & ~FL_ALIGN_BOTTOM) | FL_ALIGN_TOP;
    }
    const int lineCount = static_cast<int>(lines.size());
    const bool fits = lineCount * lineHeight <= height &&
                      std::ranges::all_of(lines, [width](const platform::VisibleLine& line) { return line.width <= width; });
    const bool clips = (align & FL_ALIGN_CLIP) && !fits;
    int baseline = align & FL_ALIGN_BOTTOM ? y + height - (lineCount - 1) * lineHeight
                   : align & FL_ALIGN_TOP  ? y + lineHeight
                                           : y + (height - lineCount * lineHeight) / 2 + lineHeight;
    if (clips)
        fl_push_clip(x, y, width, height);
    for (const platform::VisibleLine& line : lines) {
        const int lineWidth = static_cast<int>(line.width + 0.5);
        const int left = align & FL_ALIGN_LEFT    ? x
                         : align & FL_ALIGN_RIGHT ? x + width - lineWidth
                                                  : x + (width - lineWidth) / 2;
        platform::drawString(line.text, left, baseline - fl_descent());
        baseline += lineHeight;
    }
    if (clips)
        fl_pop_clip();
}

// A width of 0 asks for the size unwrapped, as fl_measure() does; it never passes what
// 16-bit coordinates can hold.
void measureLiteral(const Fl_Label* label, int& width, int& height)
{
    constexpr int CoordinateLimit = 32767;
    if (!label->value || !*label->value) {
        width = height = 0;
        return;
    }
    fl_font(label->font, label->size);
    const bool wrap = width > 0;
    const std::vector<platform::VisibleLine> lines =
        linesOf(label->value, wrap ? width : CoordinateLimit, CoordinateLimit / fl_height(), wrap);
    width = 0;
    for (const platform::VisibleLine& line : lines)
        width = std::max(width, static_cast<int>(line.width + 0.5));
    height = static_cast<int>(lines.size()) * fl_height();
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

// Once its window has been drawn and while nothing of it waits to be drawn again, a new
// text is drawn at once, over the whole box. Damage would instead join the box to the
// window's clip region for the next flush, and at a mouse's pace that region's arithmetic
// and the drawing through it cost more than the drawing itself.
void TextLabel::replaceText(std::string_view text)
{
    char* const replaced = is_label_copied() ? const_cast<char*>(label()) : nullptr;
    label(labeltype(), strndup(text.data(), text.size()));
    set_flag(COPIED_LABEL);
    std::free(replaced);
    Fl_Window* const shownIn = window();
    if (!drawn_ || !visible_r() || !shownIn->shown() || shownIn->damage()) {
        redraw();
        return;
    }
    platform::drawNow(*this);
}

void TextLabel::draw()
{
    EdgeText::draw();
    drawn_ = true;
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
    maximum_size(platform::MostFieldBytes);
    when(FL_WHEN_CHANGED);
}

namespace {

// The keys FLTK's field pastes CLIPBOARD with, copies its selection there with, and cuts
// the selection there with.
enum class ClipboardKey { Other, Paste, Copy, Cut };

ClipboardKey clipboardKey()
{
    const int modifiers = Fl::event_state() & (FL_META | FL_CTRL | FL_ALT);
    const bool shift = Fl::event_state(FL_SHIFT) != 0;
    const int key = Fl::event_key();
    if ((key == 'v' && modifiers == FL_CTRL) || (key == FL_Insert && modifiers == 0 && shift))
        return ClipboardKey::Paste;
    if ((key == 'c' && modifiers == FL_CTRL) || (key == FL_Insert && modifiers == FL_CTRL))
        return ClipboardKey::Copy;
    if ((key == 'x' && modifiers == FL_CTRL) || (key == FL_Delete && modifiers == 0 && shift))
        return ClipboardKey::Cut;
    return ClipboardKey::Other;
}

}  // namespace

int StringField::handle(int event)
{
    const ClipboardKey key = event == FL_KEYBOARD ? clipboardKey() : ClipboardKey::Other;
    if (key == ClipboardKey::Copy || key == ClipboardKey::Cut) {
        copySelection(key == ClipboardKey::Cut && !readonly());
        return 1;
    }
    // FLTK's own reading of another client's selection ends the process on large texts, so
    // each way FLTK would start one reads through ours instead.
    if (!readonly()) {
        if (key == ClipboardKey::Paste) {
            pasteFrom(platform::PasteSource::Clipboard);
            return 1;
        }
        if (event == FL_RELEASE && Fl::event_button() == FL_MIDDLE_MOUSE) {
            Fl::event_is_click(0);   // as FLTK does: no double click from a paste
            pasteFrom(platform::PasteSource::Primary);
            return 1;
        }
        // Refusing the drop keeps FLTK from asking for the text; it then tells the source
        // the drop is over. A drag from our own field FLTK drops in-process.
        if (event == FL_DND_RELEASE && !platform::toolkitHoldsSelection(platform::PasteSource::Drop)) {
            take_focus();
            pasteFrom(platform::PasteSource::Drop);
            return 0;
        }
        // What FLTK still hands over is a selection it holds itself.
        if (event == FL_PASTE) {
            insertPasted({Fl::event_text(), static_cast<std::size_t>(std::max(Fl::event_length(), 0))});
            return 1;
        }
    }
    const int handled = Fl_Input::handle(event);
    if ((event == FL_FOCUS && handled) || event == FL_UNFOCUS)
        onFocusChange_(this);
    return handled;
}

// FLTK's own copy would be lost when the program ends: the program's clipboard owner
// serves it instead, and hands it over at the end as it does a picked colour.
void StringField::copySelection(bool cutToo)
{
    if (position() == mark())
        return;
    const int from = std::min(position(), mark());
    const int to = std::max(position(), mark());
    if (!platform::putClipboardText(std::string_view(value() + from, static_cast<std::size_t>(to - from))))
        fl_beep();
    else if (cutToo)
        cut();   // raises the field's change as typing does
}

void StringField::pasteFrom(platform::PasteSource source)
{
    if (platform::toolkitHoldsSelection(source)) {
        Fl::paste(*this, source == platform::PasteSource::Clipboard ? 1 : 0);
        return;
    }
    const platform::SelectionText pasted = platform::readPastedText(source, platform::MostFieldBytes);
    if (pasted.outcome == platform::SelectionReadOutcome::Read)
        insertPasted(pasted.utf8);
    else if (pasted.outcome == platform::SelectionReadOutcome::TooLong)
        fl_beep();
}

// Fl_Input drops trailing spaces from a paste into a one-line field; a template keeps
// every character it was given. The pasted text replaces the selection, as in FLTK.
void StringField::insertPasted(std::string_view text)
{
    if (text.empty())
        return;
    const std::size_t kept = static_cast<std::size_t>(size() - std::abs(position() - mark()));
    if (kept + text.size() > static_cast<std::size_t>(platform::MostFieldBytes)) {
        fl_beep();
        return;
    }
    replace(position(), mark(), text.data(), static_cast<int>(text.size()));
}
