// The panel on a machine without condensed DejaVu Sans: this process's fontconfig rejects
// the condensed faces, so a wider face takes their place. The program's two windows are
// built here as the program builds them, and every caption must then fit its box whole,
// measured the way FLTK draws it.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "info/info_window.h"
#include "picker/main_window.h"
#include "platform/fltk/control_widgets.h"
#include "platform/platform.h"
#include "x_session.h"

#include <FL/Fl.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr auto DrawTimeout = 10s;
constexpr int DesignedSize = 11;
constexpr int FrameCaptionInsets = 2 * 8;   // the frame's caption keeps 8 px from either edge
constexpr int RadioMarkGaps = 4;            // around an option button's round mark

// All of the system's fonts but the condensed DejaVu faces.
constexpr const char* WithoutCondensedFaces = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*/DejaVuSansCondensed*</glob></rejectfont></selectfont>
</fontconfig>
)";

bool condensedFaceOffered()
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Condensed"));
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, properties);
    const bool offered = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    return offered;
}

bool allWindowsDrawn()
{
    while (platform::pollEvent().code != platform::NoEvent) {
    }
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window)) {
        if (window->damage())
            return false;
    }
    return Fl::first_window() != nullptr;
}

struct CaptionRoom {
    int width = 0;
    int height = 0;
    bool wraps = false;
};

// Where FLTK draws a control's caption; nothing for the template field, whose text scrolls.
std::optional<CaptionRoom> captionRoom(const Fl_Widget& widget)
{
    if (dynamic_cast<const Fl_Input_*>(&widget))
        return std::nullopt;
    if (dynamic_cast<const Fl_Round_Button*>(&widget))
        return CaptionRoom{widget.w() - widget.labelsize() - RadioMarkGaps, widget.h()};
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

// Lines lose nothing but the descenders of the last one, as in the designed face.
void expectCaptionsFit(Fl_Group& group, const std::string& windowTitle)
{
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget& widget = *group.child(i);
        if (Fl_Group* inner = widget.as_group())
            expectCaptionsFit(*inner, windowTitle);
        const std::optional<CaptionRoom> room = captionRoom(widget);
        if (!room || !widget.label() || !*widget.label())
            continue;
        fl_font(widget.labelfont(), widget.labelsize());
        int width = room->wraps ? room->width : 0;
        int height = 0;
        fl_measure(widget.label(), width, height, 0);
        SCOPED_TRACE(windowTitle + ": \"" + widget.label() + "\" at " + std::to_string(widget.labelsize()) + " px");
        EXPECT_LE(width, room->width) << "too wide for its box";
        EXPECT_LE(height - fl_descent(), room->height) << "more lines than its box holds";
    }
}

class FontFallbackTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(startXServer(server));
        fontsDirectory = fs::temp_directory_path() / ("quorvel-fonts-" + std::to_string(getpid()));
        fs::create_directories(fontsDirectory);
        std::ofstream(fontsDirectory / "fonts.conf") << WithoutCondensedFaces;
        // Read once, when this process first asks fontconfig for anything.
        setenv("FONTCONFIG_FILE", (fontsDirectory / "fonts.conf").c_str(), 1);
        setenv("DISPLAY", server.displayName.c_str(), 1);
        ASSERT_EQ(startUp(state), StartupResult::Running);
    }

    static void TearDownTestSuite()
    {
        endRun();
        stopXServer(server);
        fs::remove_all(fontsDirectory);
    }

    static inline XServer server;
    static inline LoopState state;
    static inline fs::path fontsDirectory;
};

TEST_F(FontFallbackTest, EveryCaptionOfBothWindowsFitsItsBoxInTheWiderFace)
{
    ASSERT_TRUE(waitUntil(allWindowsDrawn, DrawTimeout)) << "the main window was never drawn";
    openInfoWindow(MainWindow);
    ASSERT_TRUE(waitUntil(allWindowsDrawn, DrawTimeout)) << "the info window was never drawn";

    ASSERT_FALSE(condensedFaceOffered()) << "fontconfig still offers the condensed face; nothing is tested";
    EXPECT_LT(FL_NORMAL_SIZE, DesignedSize) << "the wider face was not drawn smaller";
    for (Fl_Window* window = Fl::first_window(); window; window = Fl::next_window(window))
        expectCaptionsFit(*window, window->label() ? window->label() : "");
    closeInfoWindow(MainWindow);
}

}  // namespace
