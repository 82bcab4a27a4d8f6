// The platform contract on the FLTK layer in this process, on a private Xvfb with a
// window manager, clicked through XTest.
#include <gtest/gtest.h>

#include "platform_contract.h"
#include "window_lookup.h"
#include "x_input.h"
#include "x_session.h"

#include <cstdlib>
#include <string>

namespace {

class XTestDesktop : public ContractDesktop {
public:
    explicit XTestDesktop(Display* display) : display_(display) {}

    // clickButton returns once the window manager has let the click through: a motion made
    // before that would move the release.
    void clickAt(int window, platform::Point client) override
    {
        const std::string title = "Contract " + std::to_string(window);
        std::optional<Window> found;
        ASSERT_TRUE(waitUntil([&] { return (found = findWindowByTitle(display_, title)).has_value(); }, 5s));
        const ScreenRect area = clientArea(display_, *found);
        movePointer(display_, area.x + client.x, area.y + client.y);
        ASSERT_TRUE(clickButton(display_)) << "the click was never let through";
    }

private:
    Display* display_;
};

TEST(PlatformContract, HeldByTheFltkLayer)
{
    XServer server;
    ASSERT_TRUE(startXServer(server));
    setenv("DISPLAY", server.displayName.c_str(), 1);
    ASSERT_TRUE(platform::openDisplay());
    XTestDesktop desktop(server.display);
    for (const ContractCase& contractCase : platformContract()) {
        SCOPED_TRACE(contractCase.name);
        contractCase.check(desktop);
    }
    platform::closeServices();
    stopXServer(server);
}

}  // namespace
