/*
 * Finds a top-level X window that belongs to a given process. Each search opens its own display
 * connection, bounded by the deadline. It walks the client windows topmost first and tests each
 * one's show state, owner and optional filters. Between walks it pauses until the server reports a
 * change or a short time passes. The calling thread's pending messages run between probes and
 * during pauses. WindowOfExecutable picks the process from the process list and runs a short
 * search for it.
 */
#include "sys/WindowSearch.h"

#include <algorithm>
#include <chrono>

#include "sys/DisplayConnection.h"
#include "sys/PendingMessages.h"
#include "sys/ProcessListing.h"
#include "sys/WindowTexts.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// `process` is never 0: a window whose owner is unknown matches nothing.
bool IsCandidate(DisplayConnection& display, WindowId window, ProcessId process) {
    // Only shown or minimised windows pass; the owner is fetched only for those, since && stops
    // early.
    const WindowShowState state = display.ShowState(window);
    return (state == WindowShowState::Shown || state == WindowShowState::Minimised) &&
           display.OwnerProcess(window) == process;
}

bool IsGiven(const std::optional<Text>& filter) {
    return filter && !filter->empty();
}

bool FiltersAccept(DisplayConnection& display, WindowId window,
                   const std::optional<Text>& titleFilter, const std::optional<Text>& classFilter) {
    if (!IsGiven(titleFilter) && !IsGiven(classFilter)) {
        return true;
    }
    // Given filters combine by "or": a title match alone accepts, and the class name is fetched
    // only when the title does not match.
    if (IsGiven(titleFilter) && FindText(WindowTitle(display, window), *titleFilter) != -1) {
        return true;
    }
    return IsGiven(classFilter) && FindText(WindowClassName(display, window), *classFilter) != -1;
}

// Waits between two walks until the server reports a change (but at least
// kWalkPauseMinMs) or kWalkPauseMaxMs have passed, processing pending
// messages meanwhile; never past the deadline.
void PauseBetweenWalks(DisplayConnection& display, Clock::time_point deadline) {
    const auto start = Clock::now();
    const auto earliest = start + milliseconds(kWalkPauseMinMs);
    const auto latest = std::min(start + milliseconds(kWalkPauseMaxMs), deadline);
    bool changed = false;
    while (display.IsOpen()) {
        const auto now = Clock::now();
        // Once a change is seen, the pause still lasts kWalkPauseMinMs. For example, a change at 2
        // ms ends it at 5 ms, while no change runs it to 100 ms or the deadline.
        if (now >= latest || (changed && now >= earliest)) {
            return;
        }
        // Each wait is cut at kPendingMessagesEveryMs, so pending messages run at least every 10
        // ms.
        const auto until =
            std::min(changed ? earliest : latest, now + milliseconds(kPendingMessagesEveryMs));
        changed = display.WaitForChange(until) || changed;
        ProcessPendingMessages();
    }
}

}  // namespace

ProcessId ProcessOfWindow(WindowId window) {
    DisplayConnection display;
    return display.OwnerProcess(window);
}

WindowId FindProcessWindow(ProcessId process, const std::optional<Text>& titleFilter,
                           const std::optional<Text>& classFilter, std::optional<int> timeLimitMs) {
    const auto start = Clock::now();
    // Example: a missing limit or -1 gives kLongestWindowSearchMs; 0 or -5 returns 0 before any
    // display is opened.
    const int limitMs = !timeLimitMs || *timeLimitMs == -1 ? kLongestWindowSearchMs : *timeLimitMs;
    if (limitMs <= 0 || process == 0) {
        return 0;
    }
    const auto deadline = start + milliseconds(limitMs);
    DisplayConnection display(deadline);
    display.WatchTopLevelWindows();
    // The connection closes when the server breaks it or stays silent, and
    // at the deadline.
    while (display.IsOpen()) {
        for (const WindowId window : display.ClientWindowsTopFirst()) {
            // The connection may close during a walk, at the deadline or on a silent server; the
            // remaining windows are then not probed.
            if (!display.IsOpen()) {
                return 0;
            }
            if (IsCandidate(display, window, process) &&
                FiltersAccept(display, window, titleFilter, classFilter)) {
                return window;
            }
            ProcessPendingMessages();
        }
        PauseBetweenWalks(display, deadline);
    }
    return 0;
}

WindowId WindowOfExecutable(const Text& executableName) {
    const ProcessId self = CurrentProcessId();
    for (const ProcessEntry& process : ListProcesses()) {
        // Skipping the calling process keeps its own windows out of the result.
        if (process.id != self &&
            SameExecutableName(process.executableName, executableName, false)) {
            return FindProcessWindow(process.id, std::nullopt, std::nullopt, kShortWindowSearchMs);
        }
    }
    // -1 differs from 0: 0 means a matching process ran but showed no window in time.
    return -1;
}

}  // namespace mvaddr
