#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sys/WindowId.h"

namespace mvaddr {

// How a top-level window stands on the screen.
enum class WindowShowState {
    Missing,    // no such window (or no display)
    Hidden,     // withdrawn: not mapped and not minimised
    Minimised,  // iconic: the window manager keeps it, unmapped
    Shown,      // viewable
};

// One connection to the X server named by $DISPLAY, used on one thread. It
// speaks in plain window ids and UTF-8 texts and wraps the few window-manager
// conventions the window routines need (EWMH, ICCCM). X errors come back as
// empty results, never as a fault of the process.
class DisplayConnection {
  public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // False when no X server could be reached; every call below then gives
    // an empty result and does nothing.
    bool IsOpen() const;

    // The top-level client windows, topmost first: the window manager's
    // stacking list when one runs, else the root's children (with the client
    // window found under each frame).
    std::vector<WindowId> ClientWindowsTopFirst();

    WindowShowState ShowState(WindowId window);
    // The owner process (_NET_WM_PID); 0 when unknown or no such window.
    ProcessId OwnerProcess(WindowId window);
    // _NET_WM_NAME, else WM_NAME, as UTF-8; "" when there is none.
    std::string TitleUtf8(WindowId window);
    // The class part of WM_CLASS as UTF-8; "" when there is none.
    std::string ClassNameUtf8(WindowId window);

    // Maps the window: a withdrawn window comes back, an iconic one is
    // restored (the window manager sees the request).
    void Map(WindowId window);
    // Raises, focuses and (under a window manager) activates the window.
    void Activate(WindowId window);
    // Asks the window manager to set or clear the "above" state of a managed
    // (shown or minimised) window.
    void RequestStaysOnTop(WindowId window, bool above);
    // Writes the "above" state into a withdrawn window, for the window
    // manager to read when the window is mapped.
    void PresetStaysOnTop(WindowId window, bool above);
    // Waits until the server has handled every request sent so far.
    void Sync();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mvaddr
