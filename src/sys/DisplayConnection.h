#pragma once

#include <chrono>
#include <cstddef>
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

// Connecting (reaching the server's socket and its answer to the greeting)
// waits at most this long.
inline constexpr std::chrono::milliseconds kConnectTimeout{3000};
// A reply is waited for at most this long; a server that stays silent longer
// counts as gone, and the connection closes.
inline constexpr std::chrono::milliseconds kReplyTimeout{3000};
// Texts (titles, class names) are read up to this many bytes of their
// property; a longer one is cut there, never inside a character.
inline constexpr std::size_t kTextPropertyMaxBytes = std::size_t{1} << 20;

// One connection to the X server named by $DISPLAY, used on one thread. It
// speaks in plain window ids and UTF-8 texts and wraps the few window-manager
// conventions the window routines need (EWMH, ICCCM). X errors come back as
// empty results, never as a fault of the process. Only ids of X's 32-bit
// range other than the root window name a top-level window: any other id
// gives the empty result, and actions on it do nothing.
//
// No call waits without bound: connecting waits at most kConnectTimeout,
// each reply at most kReplyTimeout. A connection whose server broke it or
// stayed silent too long is closed from then on.
class DisplayConnection {
  public:
    using Deadline = std::chrono::steady_clock::time_point;

    DisplayConnection();
    // Every wait (connecting included) also ends by `deadline`, and the
    // connection counts as closed once it has passed.
    explicit DisplayConnection(Deadline deadline);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // False when no X server could be reached; every call below then gives
    // an empty result and does nothing.
    bool IsOpen() const;

    // The top-level client windows, topmost first: the window manager's
    // stacking list when an EWMH manager runs (its check window names itself
    // in its own _NET_SUPPORTING_WM_CHECK), else the root's children; under
    // a manager that puts clients into frames without EWMH, each frame gives
    // the client window found in it.
    std::vector<WindowId> ClientWindowsTopFirst();

    // Asks the server to report changes of the top-level windows: windows
    // made, destroyed, mapped, unmapped or restacked under the root, and
    // changed properties of the root (such as the manager's client list).
    void WatchTopLevelWindows();
    // Waits until the server reports such a change (true) or `until` has
    // passed (false; also at once when the connection is closed). Reports
    // that came in meanwhile count, and are used up.
    bool WaitForChange(Deadline until);

    WindowShowState ShowState(WindowId window);
    // The owner process (_NET_WM_PID); 0 when unknown or no such window.
    ProcessId OwnerProcess(WindowId window);
    // _NET_WM_NAME, else WM_NAME, as UTF-8; "" when there is none. At most
    // kTextPropertyMaxBytes of the property are read.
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
