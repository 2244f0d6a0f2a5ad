#pragma once

#include <optional>

#include "sys/WindowId.h"
#include "text/Text.h"

namespace mvaddr {

// The limit of a window search whose caller gives none.
inline constexpr int kLongestWindowSearchMs = 31'536'000;
// The limit that `WindowOfExecutable` and the default owner of
// `OwnedMessageBox` give their search: a window that is not there by then
// (say, the program sits in the tray) is not waited for any longer.
inline constexpr int kShortWindowSearchMs = 2'000;

// After a walk over the top-level windows that accepted none, the search
// waits until the X server reports a change of the top-level windows (see
// DisplayConnection::WatchTopLevelWindows), but at least kWalkPauseMinMs
// and at most kWalkPauseMaxMs, before it walks again: a change elsewhere (a
// title, a window's own properties) is seen within kWalkPauseMaxMs.
inline constexpr int kWalkPauseMinMs = 5;
inline constexpr int kWalkPauseMaxMs = 100;
// While it waits, the calling thread's pending messages are processed at
// least this often.
inline constexpr int kPendingMessagesEveryMs = 10;

// The id of the process that created the window (_NET_WM_PID); 0 when the
// window does not exist or names no process.
ProcessId ProcessOfWindow(WindowId window);

// Walks the top-level windows, topmost first, over and over until it meets a
// shown or minimised window of `process` that the filters accept, and gives
// it; 0 once `timeLimitMs` has passed (left out or -1: kLongestWindowSearchMs;
// 0 or another negative limit: 0 without looking). Hidden windows never
// count, nor do windows whose owner is unknown: process 0 gives 0 at once. A
// filter that is left out or "" restricts nothing; given filters accept a
// window whose title contains the title filter or whose class name contains
// the class filter (letter case counting, whole characters of code page
// 936). Between probes, and while it waits between walks, the calling
// thread's pending messages are processed.
//
// Every wait of the search, connecting and each reply of the X server
// included, ends by the limit, so the search ends within a few milliseconds
// of it. Without an X display, or once the server breaks the connection or
// stays silent for kReplyTimeout, it gives 0 at once.
WindowId FindProcessWindow(ProcessId process, const std::optional<Text>& titleFilter = std::nullopt,
                           const std::optional<Text>& classFilter = std::nullopt,
                           std::optional<int> timeLimitMs = std::nullopt);

// A shown top-level window of the first other process (lowest id, the
// calling process skipped) whose executable name is `executableName`, letter
// case ignored; 0 when no such window appears within kShortWindowSearchMs;
// -1 when no other process runs the executable.
WindowId WindowOfExecutable(const Text& executableName);

}  // namespace mvaddr
