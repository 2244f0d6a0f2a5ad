#include "sys/WindowSearch.h"

#include <chrono>

#include "sys/DisplayConnection.h"
#include "sys/PendingMessages.h"
#include "sys/ProcessListing.h"
#include "sys/WindowTexts.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

bool IsCandidate(DisplayConnection& display, WindowId window, ProcessId process) {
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
    if (IsGiven(titleFilter) && FindText(WindowTitle(display, window), *titleFilter) != -1) {
        return true;
    }
    return IsGiven(classFilter) && FindText(WindowClassName(display, window), *classFilter) != -1;
}

// The windows of one walk, refreshed whenever a walk has ended.
class WindowWalk {
  public:
    explicit WindowWalk(DisplayConnection& display) : display_(display) {}

    // The next window of the walk; 0 at the end of a walk (the next call
    // starts a new one).
    WindowId Next() {
        if (next_ == windows_.size()) {
            windows_ = display_.ClientWindowsTopFirst();
            next_ = 0;
        }
        return next_ < windows_.size() ? windows_[next_++] : 0;
    }

  private:
    DisplayConnection& display_;
    std::vector<WindowId> windows_;
    std::size_t next_ = 0;
};

}  // namespace

ProcessId ProcessOfWindow(WindowId window) {
    DisplayConnection display;
    return display.OwnerProcess(window);
}

WindowId FindProcessWindow(ProcessId process, const std::optional<Text>& titleFilter,
                           const std::optional<Text>& classFilter, std::optional<int> timeLimitMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const int limitMs = !timeLimitMs || *timeLimitMs == -1 ? kLongestWindowSearchMs : *timeLimitMs;
    const auto limit = std::chrono::milliseconds(limitMs);
    if (limitMs <= 0) {
        return 0;
    }
    DisplayConnection display;
    if (!display.IsOpen()) {
        return 0;
    }
    WindowWalk walk(display);
    while (Clock::now() - start < limit) {
        const WindowId window = walk.Next();
        if (window != 0 && IsCandidate(display, window, process) &&
            FiltersAccept(display, window, titleFilter, classFilter)) {
            return window;
        }
        ProcessPendingMessages();
    }
    return 0;
}

WindowId WindowOfExecutable(const Text& executableName) {
    const ProcessId self = CurrentProcessId();
    for (const ProcessEntry& process : ListProcesses()) {
        if (process.id != self &&
            SameExecutableName(process.executableName, executableName, false)) {
            return FindProcessWindow(process.id, std::nullopt, std::nullopt, kShortWindowSearchMs);
        }
    }
    return -1;
}

}  // namespace mvaddr
