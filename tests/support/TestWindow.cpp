/*
 * Opens top-level X11 windows for tests and waits until the server and any window manager show
 * them in the requested state. OpenTestWindow turns the comma-separated state text into
 * WindowOptions, creates the window and any children, writes the PID, title, class and WM hints,
 * then maps it. After mapping it waits through WaitFor, which re-reads window attributes and root
 * or window properties after an XSync. Without a window manager, a shown window only has to become
 * viewable.
 */
#include "TestWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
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
    // The length is counted in 32-bit units, so `maxCount` is a number of values. Data in any
    // format other than 32 yields an empty result.
    if (XGetWindowProperty(display, window, AtomOf(display, property), 0, maxCount, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands 32-bit values over as longs.
        const auto* longs = reinterpret_cast<unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    // Freed even when the format check failed, because Xlib allocated the buffer anyway.
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

bool IsIconic(Display* display, Window window) {
    // The first word of WM_STATE is the ICCCM state, so one value is enough.
    const auto state = PropertyValues(display, window, "WM_STATE", 1);
    return !state.empty() && state.front() == IconicState;
}

bool CanBeSeen(Display* display, Window window) {
    XWindowAttributes attributes;
    // IsViewable needs the window and all its ancestors to be mapped; a failed attribute query
    // counts as not visible.
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool WindowManagerRuns(Display* display) {
    // The presence of this root property is taken as the sign that an EWMH window manager runs.
    return !PropertyValues(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", 1)
                .empty();
}

bool InClientList(Display* display, Window window) {
    // Reads at most 4096 window ids from the manager's stacking list.
    const auto clients =
        PropertyValues(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", 4096);
    return std::find(clients.begin(), clients.end(), window) != clients.end();
}

// Waits up to 5 s for the condition, letting the server catch up before each look.
template <typename Condition>
void WaitFor(Display* display, Condition condition) {
    Eventually(
        [&] {
            // The sync makes the server process every request sent so far, so the check sees
            // current window state rather than stale state.
            XSync(display, False);
            return condition();
        },
        std::chrono::seconds(5));
}

// The state word and the options that follow it after commas.
struct WindowOptions {
    std::string state;
    bool anonymous = false;
    bool stringTitle = false;
    int children = 0;
    int repeat = 1;

    // For example, "minimised,children=2,repeat=3" gives state "minimised", children 2 and repeat
    // 3. Unknown options are ignored, and std::stoi throws when a number is malformed.
    explicit WindowOptions(const std::string& text) {
        std::istringstream parts(text);
        std::getline(parts, state, ',');
        for (std::string option; std::getline(parts, option, ',');) {
            if (option == "anonymous") {
                anonymous = true;
            } else if (option == "string") {
                stringTitle = true;
            } else if (option.rfind("children=", 0) == 0) {
                children = std::stoi(option.substr(9));
            } else if (option.rfind("repeat=", 0) == 0) {
                repeat = std::stoi(option.substr(7));
            }
        }
    }
};

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    // Clamping at 0 keeps a negative count from wrapping the reserve size; a count of 0 or less
    // gives an empty string.
    repeated.reserve(text.size() * static_cast<std::size_t>(std::max(times, 0)));
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

}  // namespace

void DiscardPendingEvents(Display* display) {
    // XPending flushes the output queue, and the loop drains every queued event without handling
    // it.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void WaitUntilShown(Display* display, Window window) {
    WaitFor(display, [&] {
        return CanBeSeen(display, window) &&
               (!WindowManagerRuns(display) || InClientList(display, window));
    });
}

Window OpenTestWindow(Display* display, const WindowRequest& request) {
    const WindowOptions options(request.state);
    // The window is 240×120 at (50, 50), with no border and a white background.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 50, 240, 120,
                                              0, 0, WhitePixel(display, 0));
    // The children are 1×1 and never mapped.
    for (int i = 0; i < options.children; ++i) {
        XCreateSimpleWindow(display, window, 0, 0, 1, 1, 0, 0, 0);
    }
    if (!options.anonymous) {
        // The value is held in a long because Xlib reads format-32 data as an array of longs.
        const long pid = getpid();
        XChangeProperty(display, window, AtomOf(display, "_NET_WM_PID"), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    const std::string titleText = Repeated(request.title, options.repeat);
    const auto* title = reinterpret_cast<const unsigned char*>(titleText.c_str());
    const int titleLength = static_cast<int>(titleText.size());
    const Atom utf8 = AtomOf(display, "UTF8_STRING");
    // With the "string" option, _NET_WM_NAME is left unset, so WM_NAME alone carries the title,
    // typed STRING instead of UTF8_STRING.
    if (!options.stringTitle) {
        XChangeProperty(display, window, AtomOf(display, "_NET_WM_NAME"), utf8, 8, PropModeReplace,
                        title, titleLength);
    }
    XChangeProperty(display, window, XA_WM_NAME, options.stringTitle ? XA_STRING : utf8, 8,
                    PropModeReplace, title, titleLength);
    XClassHint hint{const_cast<char*>("helper"), const_cast<char*>(request.className.c_str())};
    XSetClassHint(display, window, &hint);
    XWMHints* hints = XAllocWMHints();
    hints->flags = StateHint | InputHint;
    hints->input = True;
    // Only "minimised" asks the window manager to map the window as an icon; every other state
    // asks for normal.
    hints->initial_state = options.state == "minimised" ? IconicState : NormalState;
    XSetWMHints(display, window, hints);
    XFree(hints);

    // A hidden window is returned before it is mapped, so nothing is waited for.
    if (options.state == "hidden") {
        return window;
    }
    XMapWindow(display, window);
    if (options.state == "minimised") {
        // WM_STATE is written by the window manager, so this wait depends on one running.
        WaitFor(display, [&] { return IsIconic(display, window); });
        return window;
    }
    WaitUntilShown(display, window);
    if (options.state == "withdrawn") {
        // The window is unmapped and withdrawn; the wait then requires it to be neither viewable
        // nor listed by the manager.
        XWithdrawWindow(display, window, DefaultScreen(display));
        WaitFor(display,
                [&] { return !CanBeSeen(display, window) && !InClientList(display, window); });
    }
    return window;
}

}  // namespace mvaddr::test
