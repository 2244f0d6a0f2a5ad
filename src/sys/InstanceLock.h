#pragma once

#include <functional>
#include <memory>
#include <string>

#include "text/Text.h"

namespace mvaddr {

// A named lock per user that the kernel releases when its holder ends, also
// when it dies: an abstract Unix socket whose name carries the user id and
// the lock's name. Taking it is one atomic step (binding the name), so of
// two copies started at once exactly one holds it. The holder listens on the
// socket on a thread of its own and answers every later start of its user
// at once; a later start connects to it, which with that answer tells that
// the name is held, and can ask the holder to show its window. Anyone can
// bind an abstract name, so finding the holder is bounded in time (1.5 s at
// most) and a socket that is not the user's or does not answer counts as not
// ours. A holder that ends drops the starts it has not answered yet; they
// look again, and find the name free or held by the next copy.
class InstanceLock {
  public:
    enum class Outcome {
        Taken,          // this lock now holds the name
        HeldByAnother,  // a process of this user holds it; this lock is connected to it
        Unavailable,    // the name can be neither taken nor reached: no sockets, or
                        // another user's process sits on it, or a socket on it
                        // does not answer (in time)
    };

    // `onShowRequest` runs for each show request that a process of the same
    // user sends while this lock holds the name, on a thread of the lock's
    // own apart from the one that answers later starts: a callback that
    // takes long keeps no start waiting. The callback may destroy the lock.
    explicit InstanceLock(std::function<void()> onShowRequest);
    // Gives the name back and stops the thread.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // A lock takes a name once: a later Take gives the first one's outcome
    // for the same name and Unavailable for another, and changes nothing
    // (the name stays held, or the holder connected).
    Outcome Take(const Text& name);
    // The abstract socket name (without its leading zero byte) that stands
    // for `name` for this user. A name too long for the address is replaced
    // by its hash.
    static std::string SocketName(const Text& name);
    // After HeldByAnother: asks the holder to show its window. False when
    // the request could not be sent.
    bool RequestShow();

  private:
    Outcome TakeOnce(const Text& name);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mvaddr
