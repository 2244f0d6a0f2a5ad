#pragma once

#include <X11/Xlib.h>

#include <string>

namespace mvaddr::test {

struct WindowRequest {
    std::string title;  // UTF-8
    std::string className;
    // shown, minimised, hidden (never mapped) or withdrawn (shown, then
    // hidden again), optionally followed by options, each after a comma:
    //   anonymous    no _NET_WM_PID is set
    //   children=N   N subwindows are made inside the window
    //   repeat=N     the title is the given one N times over
    //   string       the title is in WM_NAME alone, as a STRING
    std::string state;
};

// Opens a top-level window of the calling process (_NET_WM_PID set unless
// asked otherwise) and waits until the window manager, when one runs, has put
// it into the asked state.
Window OpenTestWindow(Display* display, const WindowRequest& request);

// Reads and drops the events that have come in, so that they never pile up
// on the connection.
void DiscardPendingEvents(Display* display);

// Waits (at most 5 s) until the window is viewable and managed.
void WaitUntilShown(Display* display, Window window);

}  // namespace mvaddr::test
