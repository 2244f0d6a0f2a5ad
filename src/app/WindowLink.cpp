/*
 * Hands calls from worker threads to the user-interface thread through a queue guarded by a mutex.
 * post appends a call and bumps an eventfd counter. runPosted resets the counter, takes the whole
 * queue and runs the calls in order. close marks the link shut and empties the queue, and post
 * checks that mark under the same lock.
 */
#include "app/WindowLink.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "app/IgnoringFailures.h"

namespace mvaddr {

// The descriptor is non-blocking, so runPosted's read returns at once even when no post has bumped
// the counter.
WindowLink::WindowLink() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WindowLink::~WindowLink() {
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

void WindowLink::setAddressText(Text text) {
    const std::lock_guard lock(mutex_);
    addressText_ = std::move(text);
}

Text WindowLink::addressText() const {
    const std::lock_guard lock(mutex_);
    return addressText_;
}

void WindowLink::post(std::function<void()> call) {
    const std::lock_guard lock(mutex_);
    if (!open_) {
        return;
    }
    calls_.push_back(std::move(call));
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        // A full counter still wakes the reader, so a failed write loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    }
}

void WindowLink::runPosted() {
    if (wakeFd_ >= 0) {
        std::uint64_t count = 0;
        // Reading resets the counter to zero, and this happens before the queue is taken. A post
        // that comes after the read writes again, so its call is never left waiting without a
        // wake.
        [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
    }
    std::deque<std::function<void()>> calls;
    {
        const std::lock_guard lock(mutex_);
        // The queue is taken under the lock but run outside it, so a call may post again or close
        // the link without deadlock.
        calls.swap(calls_);
    }
    for (std::function<void()>& call : calls) {
        // A call may end the window; what follows it is then dropped.
        if (!isOpen()) {
            return;
        }
        IgnoringFailures(call);
    }
}

void WindowLink::close() {
    // The dropped calls are declared before the lock, so they are destroyed after the lock is
    // released.
    std::deque<std::function<void()>> dropped;
    const std::lock_guard lock(mutex_);
    open_ = false;
    dropped.swap(calls_);
}

bool WindowLink::isOpen() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace mvaddr
