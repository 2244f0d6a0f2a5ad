#include "sys/CallbackThread.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace mvaddr {

struct CallbackThread::Queue {
    std::function<void()> callback;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t pending = 0;
    bool stopping = false;

    // Runs the callback for each post until stopped. The callback runs
    // without the mutex, so posting never waits for it.
    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [this] { return stopping || pending > 0; });
            if (stopping) {
                return;
            }
            --pending;
            lock.unlock();
            callback();
            lock.lock();
        }
    }
};

CallbackThread::CallbackThread(std::function<void()> callback) : queue_(std::make_shared<Queue>()) {
    queue_->callback = std::move(callback);
    thread_ = std::thread([queue = queue_] { queue->Run(); });
}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(queue_->mutex);
        queue_->stopping = true;
    }
    queue_->changed.notify_one();
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();  // destroyed by its own callback; the thread keeps the queue
    } else {
        thread_.join();
    }
}

void CallbackThread::Post() {
    {
        std::lock_guard lock(queue_->mutex);
        ++queue_->pending;
    }
    queue_->changed.notify_one();
}

}  // namespace mvaddr
