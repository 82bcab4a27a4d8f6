/*
 * Answers questions about windows from the X server's tree, window attributes and the properties a
 * window manager sets. Much rests on frameWindowOf, which climbs from a client to the root's child
 * that contains it: the window manager's frame, or the client itself where it was not reparented.
 * Title searches go the other way, from the root down through viewable windows. Nothing is cached,
 * so two calls can see different states while windows move, restack or close.
 */
#include "window_lookup.h"

#include "x_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

struct TreeLinks {
    Window parent = None;
    std::vector<Window> children;   // bottom to top of the stacking order
};

std::optional<TreeLinks> treeLinks(Display* display, Window window)
{
    Window root = None;
    TreeLinks links;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &links.parent, &children, &count))
        return std::nullopt;
    // The list belongs to Xlib and is null for a window without children; the copied range is then
    // empty and there is nothing to free.
    links.children.assign(children, children + count);
    if (children)
        XFree(children);
    return links;
}

std::vector<Window> childrenOf(Display* display, Window window)
{
    const std::optional<TreeLinks> links = treeLinks(display, window);
    return links ? links->children : std::vector<Window>{};
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // IsViewable requires all ancestors to be mapped as well; a mapped window inside an unmapped
    // one is IsUnviewable.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Goes depth first, bottom to top, and lists a window before those inside it. Leaving out a window
// leaves out its whole subtree, which loses nothing for an unviewable one, as its descendants
// cannot be viewable either. The search goes on below a titled window, so a frame and its client
// can both be found.
void collectTitled(Display* display, Window window, Window skipped, std::vector<Window>& found)
{
    for (Window child : childrenOf(display, window)) {
        if (child == skipped || !isViewable(display, child))
            continue;
        if (!windowTitle(display, child).empty())
            found.push_back(child);
        collectTitled(display, child, skipped, found);
    }
}

// The window manager's own check window carries its name but is no one's top-level window.
Window windowManagerCheckWindow(Display* display)
{
    // Without the property this is None, which equals no child, so nothing is skipped.
    return windowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").value_or(None);
}

// Children that are mapped, with their areas on screen.
std::vector<ScreenRect> viewableChildAreas(Display* display, Window window)
{
    std::vector<ScreenRect> areas;
    for (Window child : childrenOf(display, window))
        if (isViewable(display, child))
            areas.push_back(clientArea(display, child));
    return areas;
}

// The frame's child that lies in the band above the client and spans most of the frame's width.
std::optional<Window> titleBarOf(Display* display, Window frame, int bandHeight)
{
    const ScreenRect outer = clientArea(display, frame);
    for (Window child : childrenOf(display, frame)) {
        const ScreenRect area = clientArea(display, child);
        // With a frame at y 100 and a band of 24, a child from 102 with height 20 ends at 122 and
        // qualifies; a client area starting at 124 ends below the band and does not. The width
        // test rules out small parts such as buttons.
        if (isViewable(display, child) && area.y + area.height <= outer.y + bandHeight &&
            area.width > outer.width / 2)
            return child;
    }
    return std::nullopt;
}

std::optional<Window> frameWindowOf(Display* display, Window client)
{
    const Window root = DefaultRootWindow(display);
    Window window = client;
    // For a client inside a decoration inside a frame, the loop looks at all three and returns the
    // frame, whose parent is the root. A window that is gone fails the query and gives no result.
    for (std::optional<TreeLinks> links = treeLinks(display, window); links; links = treeLinks(display, window)) {
        if (links->parent == root)
            return window;
        window = links->parent;
    }
    return std::nullopt;
}

}  // namespace

std::string windowTitle(Display* display, Window window)
{
    std::string title = textProperty(display, window, "_NET_WM_NAME", "UTF8_STRING");
    char* name = nullptr;
    // The older WM_NAME is asked only when the UTF-8 title is missing or empty. XFetchName
    // allocates the string, so it is freed after copying.
    if (title.empty() && XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::vector<Window> titledWindows(Display* display)
{
    std::vector<Window> found;
    collectTitled(display, DefaultRootWindow(display), windowManagerCheckWindow(display), found);
    return found;
}

std::optional<Window> findWindowByTitle(Display* display, std::string_view title)
{
    // Titles have to match in full. Of several matches the first in the search order wins, so an
    // outer window comes before one inside it.
    for (Window window : titledWindows(display))
        if (windowTitle(display, window) == title)
            return window;
    return std::nullopt;
}

ScreenRect clientArea(Display* display, Window window)
{
    XWindowAttributes attributes{};
    // A failed query gives an all-zero area.
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = None;
    // The attributes hold a position relative to the parent, which for a reparented client is not
    // the root. Translating the window's own origin gives the screen position however deep it is
    // nested, measured inside its border.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::optional<FrameExtents> frameExtents(Display* display, Window client)
{
    const std::vector<long> values = cardinalProperty(display, client, "_NET_FRAME_EXTENTS", 4);
    if (values.size() != 4)
        return std::nullopt;
    // The property lists left, right, top and bottom, in that order.
    return FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                        static_cast<int>(values[3])};
}

std::optional<Window> frameWindow(Display* display, Window client)
{
    return frameWindowOf(display, client);
}

std::optional<ScreenRect> frameArea(Display* display, Window client)
{
    const std::optional<Window> frame = frameWindowOf(display, client);
    if (!frame)
        return std::nullopt;
    // The frame's parent is the root, so its x and y are screen positions already and need no
    // translation.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, *frame, &attributes))
        return std::nullopt;
    // A frame's position is that of its outer border edge; its size excludes the border.
    const int border = attributes.border_width;
    // A frame of 400 x 300 with a border of 2 covers 404 x 304.
    return ScreenRect{attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border};
}

bool isStackedAbove(Display* display, Window upper, Window lower)
{
    const std::optional<Window> upperFrame = frameWindowOf(display, upper);
    const std::optional<Window> lowerFrame = frameWindowOf(display, lower);
    if (!upperFrame || !lowerFrame)
        return false;
    // Stacking order exists only among siblings, so the two frames are compared as children of the
    // root rather than the clients themselves.
    const std::vector<Window> bottomToTop = childrenOf(display, DefaultRootWindow(display));
    const auto upperAt = std::ranges::find(bottomToTop, *upperFrame);
    const auto lowerAt = std::ranges::find(bottomToTop, *lowerFrame);
    // A later place in the list is higher on screen. Two windows in the same frame give false, as
    // does a frame that has left the list since it was looked up.
    return upperAt != bottomToTop.end() && lowerAt != bottomToTop.end() && upperAt > lowerAt;
}

// The button is found by shape and place, as nothing asked here names it: the rightmost square
// among the title bar's viewable children. The title bar in turn is sought within the top extent,
// so a client without frame extents gives no result.
std::optional<ScreenRect> closeButtonArea(Display* display, Window client)
{
    const std::optional<Window> frame = frameWindowOf(display, client);
    const std::optional<FrameExtents> extents = frameExtents(display, client);
    if (!frame || !extents)
        return std::nullopt;
    const std::optional<Window> titleBar = titleBarOf(display, *frame, extents->top);
    if (!titleBar)
        return std::nullopt;
    std::optional<ScreenRect> rightmost;
    for (const ScreenRect& area : viewableChildAreas(display, *titleBar))
        if (area.width == area.height && (!rightmost || area.x > rightmost->x))
            rightmost = area;
    return rightmost;
}

std::optional<Window> activeWindow(Display* display)
{
    // This is what the window manager announces; the server's own keyboard focus, read by
    // inputFocus, can differ.
    return windowProperty(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
}

Window inputFocus(Display* display)
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

std::optional<Window> focusWindow(Display* display)
{
    const Window focus = inputFocus(display);
    // Both are special values of the focus and not windows that could be queried.
    if (focus == None || focus == PointerRoot)
        return std::nullopt;
    return focus;
}

bool keysReach(Display* display, Window client)
{
    const Window focus = inputFocus(display);
    if (focus == client)
        return true;
    // With PointerRoot, keys go to whatever lies under the pointer, so only then does its position
    // matter. Focus on any other window, even one inside the client, counts as not reaching it.
    if (focus != PointerRoot)
        return false;
    Window root = None;
    Window underPointer = None;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &underPointer, &rootX, &rootY, &windowX, &windowY,
                  &buttons);
    // The query on the root names its direct child under the pointer, hence the comparison with
    // the client's top-level window and not the client. Over the bare root it is None.
    return underPointer != None && underPointer == topLevelOf(display, client);
}

std::optional<Window> topLevelOf(Display* display, Window client)
{
    return frameWindowOf(display, client);
}

std::optional<Window> topLevelAt(Display* display, int x, int y)
{
    const Window root = DefaultRootWindow(display);
    int rootX = 0;
    int rootY = 0;
    Window child = None;
    // Translating from the root to itself leaves the coordinates as they are; the call is made for
    // its last result, the root's topmost mapped child at that point, which is None over the bare
    // root.
    if (!XTranslateCoordinates(display, root, root, x, y, &rootX, &rootY, &child) || child == None)
        return std::nullopt;
    return child;
}
