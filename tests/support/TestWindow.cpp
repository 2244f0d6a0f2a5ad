#include "TestWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace mvaddr::test {
namespace {

Atom AtomOf(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

long FirstLong(Display* display, Window window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(display, window, AtomOf(display, property), 0, 1, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && count > 0 && format == 32) {
        value = reinterpret_cast<long*>(data)[0];
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

bool CanBeSeen(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool InClientList(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           AtomOf(display, "_NET_CLIENT_LIST_STACKING"), 0, 4096, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const auto* windows = reinterpret_cast<Window*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            found = found || windows[i] == window;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

template <typename Condition>
void WaitFor(Display* display, Condition condition) {
    for (int i = 0; i < 500 && !condition(); ++i) {
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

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
        WaitFor(display, [&] { return FirstLong(display, window, "WM_STATE") == IconicState; });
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
