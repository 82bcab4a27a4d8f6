// One of the program's top-level windows as FLTK sees it: turns a left release on the
// window itself into a click, its close requests into close events, swallows input while
// disabled (and brings its dialog up instead), keeps the focus on itself until the first
// Tab and its size unless maximised. Placement, decorations and controls are set up by
// windows.cpp and controls.cpp.
#pragma once

#include "platform/fltk/layer.h"
#include "platform/platform.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

class TopWindow : public Fl_Window {
public:
    TopWindow(int number, const platform::WindowLayout& layout);

    int number() const { return number_; }
    bool disabled() const { return disabled_; }
    void setDisabled(bool disabled);

    // The group of the option buttons created last, while no other kind followed them.
    Fl_Group* optionRun = nullptr;
    bool activateWhenEnabled = false;   // asked to become active while disabled
    int dialog = -1;                    // the open modal dialog of this window, if any

    void close();                       // hides it for good, as the program asked
    int handle(int event) override;
    void draw() override;
    void resize(int x, int y, int width, int height) override;

private:
    static void onCloseRequest(Fl_Widget* widget, void*);
    int handleLeftRelease();
    bool focusFirstControl(bool backwards);
    bool mustStayShown() const;
    void undoWindowManagerChange();
    void bringDialogUp();

    int number_;
    int clientWidth_;
    int clientHeight_;
    bool escapeRequestsClose_;
    int undoneWidth_ = 0;    // the last size from outside that we asked to undo
    int undoneHeight_ = 0;
    int undoTries_ = 0;      // how often in a row that size was undone
    bool disabled_ = false;
    bool isDialog_ = false;
    bool closing_ = false;
    bool focusOnWindowItself_ = true;   // no control has had the focus yet
    Fl_Widget* focusBeforeDisabled_ = nullptr;   // gets the focus back once enabled
    std::vector<platform::WindowIcon> (*drawIcons_)();   // until the first drawing has published them
    bool captionsFitted_ = false;                        // measured at the first drawing
};
