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

// The id of the process that created the window (_NET_WM_PID); 0 when the
// window does not exist or names no process.
ProcessId ProcessOfWindow(WindowId window);

// Walks the top-level windows, topmost first, over and over until it meets a
// shown or minimised window of `process` that the filters accept, and gives
// it; 0 once `timeLimitMs` has passed (left out or -1: kLongestWindowSearchMs;
// 0 or another negative limit: 0 without looking). Hidden windows never
// count. A filter that is left out or "" restricts nothing; given filters
// accept a window whose title contains the title filter or whose class name
// contains the class filter (letter case counting, whole characters of code
// page 936). Between probes the calling thread's pending messages are
// processed. Without an X display it gives 0 at once.
WindowId FindProcessWindow(ProcessId process, const std::optional<Text>& titleFilter = std::nullopt,
                           const std::optional<Text>& classFilter = std::nullopt,
                           std::optional<int> timeLimitMs = std::nullopt);

// A shown top-level window of the first other process (lowest id, the
// calling process skipped) whose executable name is `executableName`, letter
// case ignored; 0 when no such window appears within kShortWindowSearchMs;
// -1 when no other process runs the executable.
WindowId WindowOfExecutable(const Text& executableName);

}  // namespace mvaddr
