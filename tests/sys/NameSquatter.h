#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace mvaddr::test {

// A process that sits on an instance lock's socket name before the lock is
// taken, the way any local user can bind an abstract name. It ends when the
// object goes.
class NameSquatter {
  public:
    enum class Kind {
        FullBacklog,  // listens with a backlog of 0 and fills it; never accepts
        Silent,       // listens with room to spare; never accepts
        Answering,    // accepts and answers like a holder of the name
    };

    // `socketName` is InstanceLock::SocketName of the lock's name. With
    // `uid`, the process runs as that user (and group), which needs root.
    NameSquatter(const std::string& socketName, Kind kind, std::optional<uid_t> uid = std::nullopt);
    ~NameSquatter();
    NameSquatter(const NameSquatter&) = delete;
    NameSquatter& operator=(const NameSquatter&) = delete;

    // True once it sits on the name.
    bool Ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace mvaddr::test
