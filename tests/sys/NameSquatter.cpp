/*
 * Forks a child that binds an abstract unix socket name and keeps it in one of three ways, so lock
 * tests can meet a name that is already held. The constructor waits up to 5 s on a pipe for the
 * child's "1", which the child writes only after binding and, for a full backlog, filling it; the
 * destructor kills and reaps the child.
 */
#include "NameSquatter.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace mvaddr::test {
namespace {

struct Address {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The zero first byte of sun_path, left by the zeroed address, makes the name abstract; the length
// counts only that byte and the name, so no padding joins the name.
Address AbstractAddress(const std::string& socketName) {
    Address result;
    result.address.sun_family = AF_UNIX;
    socketName.copy(result.address.sun_path + 1, sizeof(result.address.sun_path) - 1);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());
    return result;
}

// Groups and group id go first, since once setuid drops root the other two calls would be refused.
bool BecomeUser(uid_t uid) {
    return setgroups(0, nullptr) == 0 && setgid(uid) == 0 && setuid(uid) == 0;
}

// Connects to its own socket until the backlog takes no more.
void FillBacklog(const Address& address) {
    while (true) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0 ||
            connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
            return;  // EAGAIN: full
        }
    }
}

[[noreturn]] void AnswerForever(int listening) {
    while (true) {
        const int peer = accept(listening, nullptr, nullptr);
        if (peer >= 0) {
            // MSG_NOSIGNAL keeps a peer that has already closed from ending the squatter with
            // SIGPIPE.
            [[maybe_unused]] const auto sent = send(peer, "H", 1, MSG_NOSIGNAL);
        }
    }
}

// The squatting process: sits on the name, says "1" on `ready`, then waits
// to be killed.
[[noreturn]] void Squat(const std::string& socketName, NameSquatter::Kind kind,
                        std::optional<uid_t> uid, int ready) {
    if (uid && !BecomeUser(*uid)) {
        _exit(1);
    }
    const Address address = AbstractAddress(socketName);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    // A backlog of 0 lets FillBacklog's own connects fill the queue quickly, so the lock's connect
    // then finds it full.
    if (listening < 0 ||
        bind(listening, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0 ||
        listen(listening, kind == NameSquatter::Kind::FullBacklog ? 0 : SOMAXCONN) != 0) {
        _exit(1);
    }
    if (kind == NameSquatter::Kind::FullBacklog) {
        FillBacklog(address);
    }
    [[maybe_unused]] const auto said = write(ready, "1", 1);
    if (kind == NameSquatter::Kind::Answering) {
        AnswerForever(listening);
    }
    while (true) {
        pause();
    }
}

}  // namespace

NameSquatter::NameSquatter(const std::string& socketName, Kind kind, std::optional<uid_t> uid) {
    int ready[2];
    if (pipe(ready) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        Squat(socketName, kind, uid, ready[1]);
    }
    close(ready[1]);
    char said = 0;
    pollfd wait{ready[0], POLLIN, 0};
    // If the child dies first, its end of the pipe closes, poll reports it and read gets 0 bytes,
    // so Ready stays false.
    ready_ = pid_ > 0 && poll(&wait, 1, 5000) == 1 && read(ready[0], &said, 1) == 1 && said == '1';
    close(ready[0]);
}

NameSquatter::~NameSquatter() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace mvaddr::test
