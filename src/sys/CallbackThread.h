#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace mvaddr {

// Runs a callback on a thread of its own, once for each Post, so that the
// thread that posts never waits while the callback works. The callback may
// destroy the CallbackThread that runs it: the thread then ends when the
// callback returns, touching nothing that went with the object.
class CallbackThread {
  public:
    explicit CallbackThread(std::function<void()> callback);
    // Drops the posts whose callback has not started; waits for a running
    // callback to return, unless called from inside it.
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void Post();

  private:
    // Shared by the object and its thread, so that it outlives whichever
    // of the two goes first.
    struct Queue;
    std::shared_ptr<Queue> queue_;
    std::thread thread_;
};

}  // namespace mvaddr
