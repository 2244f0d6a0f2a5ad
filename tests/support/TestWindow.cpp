#include "TestWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Eventually.h"

namespace mvaddr::test {
namespace {

Atom AtomOf(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

// The values of a property in 32-bit format (at most `maxCount`); none when
// the window lacks it.
std::vector<unsigned long> PropertyValues(Display* display, Window window, const char* property,
                                          long maxCount) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, AtomOf(display, property), 0, maxCount, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit values over as longs.
        const auto* longs = reinterpret_cast<unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

bool IsIconic(Display* display, Window window) {
    const auto state = PropertyValues(display, window, "WM_STATE", 1);
    return !state.empty() && state.front() == IconicState;
}

bool CanBeSeen(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool InClientList(Display* display, Window window) {
    const auto clients =
        PropertyValues(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", 4096);
    return std::find(clients.begin(), clients.end(), window) != clients.end();
}

// Waits up to 5 s for the condition, letting the server catch up before each look.
template <typename Condition>
void WaitFor(Display* display, Condition condition) {
    Eventually(
        [&] {
            XSync(display, False);
            return condition();
        },
        std::chrono::seconds(5));
}

}  // namespace

void DiscardPendingEvents(Display* display) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void WaitUntilShown(Display* display, Window window) {
    WaitFor(display, [&] { return CanBeSeen(display, window) && InClientList(display, window); });
}

Window OpenTestWindow(Display* display, const WindowRequest& request) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 240, 120,
                                              0, 0, WhitePixel(display, 0));
    const long pid = getpid();
    XChangeProperty(display, window, AtomOf(display, "_NET_WM_PID"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    const auto* title = reinterpret_cast<const unsigned char*>(request.title.c_str());
    const int titleLength = static_cast<int>(request.title.size());
    const Atom utf8 = AtomOf(display, "UTF8_STRING");
    XChangeProperty(display, window, AtomOf(display, "_NET_WM_NAME"), utf8, 8, PropModeReplace,
                    title, titleLength);
    XChangeProperty(display, window, XA_WM_NAME, utf8, 8, PropModeReplace, title, titleLength);
    XClassHint hint{const_cast<char*>("helper"), const_cast<char*>(request.className.c_str())};
    XSetClassHint(display, window, &hint);
    XWMHints* hints = XAllocWMHints();
    hints->flags = StateHint | InputHint;
    hints->input = True;
    hints->initial_state = request.state == "minimised" ? IconicState : NormalState;
    XSetWMHints(display, window, hints);
    XFree(hints);

    if (request.state == "hidden") {
        return window;
    }
    XMapWindow(display, window);
    if (request.state == "minimised") {
        WaitFor(display, [&] { return IsIconic(display, window); });
        return window;
    }
    WaitUntilShown(display, window);
    if (request.state == "withdrawn") {
        XWithdrawWindow(display, window, DefaultScreen(display));
        WaitFor(display,
                [&] { return !CanBeSeen(display, window) && !InClientList(display, window); });
    }
    return window;
}

}  // namespace mvaddr::test
