#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "text/Text.h"

namespace mvaddr {

// What a parse worker may use of the main window from its own thread: a copy
// of the address box's text, and an ordered channel of calls to the
// user-interface thread. Workers hold it by shared_ptr, so it outlives the
// window; once the window has closed it, posted calls are dropped.
//
// The hand-over is a mutex-guarded queue plus an eventfd that wakes the
// user-interface thread, so nothing of Qt is touched off that thread.
class WindowLink {
  public:
    WindowLink();
    ~WindowLink();
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    // User-interface thread: the box's text changed.
    void setAddressText(Text text);
    // Any thread: the box's text as last set.
    Text addressText() const;

    // Any thread: runs the call on the user-interface thread after the calls
    // posted before it, unless the link is closed by then.
    void post(std::function<void()> call);
    // User-interface thread: runs the calls posted so far, in order. A call
    // that throws is ended there; the later ones still run.
    void runPosted();
    // User-interface thread: drops queued calls and every later post.
    void close();
    bool isOpen() const;

    // Readable while calls wait; -1 when no eventfd could be made.
    int wakeDescriptor() const { return wakeFd_; }

  private:
    mutable std::mutex mutex_;
    Text addressText_;
    std::deque<std::function<void()>> calls_;
    bool open_ = true;
    int wakeFd_ = -1;
};

}  // namespace mvaddr
