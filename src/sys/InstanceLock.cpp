#include "sys/InstanceLock.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sys/CallbackThread.h"

namespace mvaddr {
namespace {

constexpr char kShowRequest = 'S';
// What the holder sends every later start of its user on connecting: the
// later start believes the name held only once it has this answer.
constexpr char kHolderAnswer = 'H';
// How long a start may look for the holder of a taken name, the wait for its
// answer included. Anyone can bind an abstract name first, listen and never
// accept or answer; a start that meets such a socket must not wait on it.
constexpr auto kFindHolderLimit = std::chrono::milliseconds(1500);
// A later start may meet the holder between binding and listening, a holder
// whose backlog is full, or one that is ending; it tries again after this
// pause.
constexpr auto kConnectRetryPause = std::chrono::milliseconds(5);
// How many later starts may wait connected at the same time.
constexpr std::size_t kMaxWaitingPeers = 64;

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The abstract address: a leading zero byte, then the socket name.
SocketAddress AddressOf(const Text& name) {
    const std::string abstractName = InstanceLock::SocketName(name);
    SocketAddress result;
    result.address.sun_family = AF_UNIX;
    abstractName.copy(result.address.sun_path + 1, abstractName.size());
    result.length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
    return result;
}

int NewSocket() {
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

bool PeerIsSameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

using Clock = std::chrono::steady_clock;

// Connects to whoever listens on the name without waiting (a full backlog
// fails at once with EAGAIN); -1 with errno set when it cannot.
int ConnectNow(const SocketAddress& address) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 &&
        connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) != 0) {
        const int error = errno;
        CloseIfOpen(fd);
        errno = error;
    }
    return fd;
}

// What a later start finds on a name that is taken.
enum class Finding {
    Holder,     // the holder answered
    LookAgain,  // the holder listens not yet, has a full backlog, or is ending
    NotOurs,    // another user's socket, one that does not answer as a holder
                // does (in time), or one that cannot be reached
};

// Waits until `deadline` at most for the holder's answer on `fd`. A holder
// that ends drops the connections it has not yet accepted: they read an end
// of file or a reset, and the name comes free at once.
Finding AwaitHolderAnswer(int fd, Clock::time_point deadline) {
    while (true) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return Finding::NotOurs;
        }
        pollfd answer{fd, POLLIN, 0};
        const int ready = poll(&answer, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return Finding::NotOurs;
        }
        char byte = 0;
        const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got == 0 || (got < 0 && errno == ECONNRESET)) {
            return Finding::LookAgain;
        }
        return got == 1 && byte == kHolderAnswer ? Finding::Holder : Finding::NotOurs;
    }
}

}  // namespace

struct InstanceLock::Impl {
    std::function<void()> onShowRequest;
    // The name of the first Take and its outcome: a lock takes one name once.
    std::optional<std::pair<Text, Outcome>> firstTake;
    int listenFd = -1;
    int wakeFd = -1;
    int holderFd = -1;
    // The listener answers later starts and reads their requests; the show
    // callback runs on a thread of its own, so that a callback that takes
    // long keeps no start waiting for its answer.
    std::thread listener;
    std::unique_ptr<CallbackThread> showRequests;

    // May run inside the show callback: the listener, stopped first, never
    // runs the callback, and the callback's thread outlives this object.
    ~Impl() {
        if (listener.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof one);
            listener.join();
        }
        // The name comes free before a running callback is waited for.
        CloseIfOpen(listenFd);
        showRequests.reset();
        CloseIfOpen(wakeFd);
        CloseIfOpen(holderFd);
    }

    bool Bind(const SocketAddress& address) {
        listenFd = NewSocket();
        if (listenFd < 0) {
            return false;
        }
        if (bind(listenFd, reinterpret_cast<const sockaddr*>(&address.address), address.length) ==
            0) {
            return true;
        }
        const int error = errno;
        CloseIfOpen(listenFd);
        errno = error;
        return false;
    }

    // Connects to the socket on the taken name and waits for the holder's
    // answer; keeps the connection when the holder answered.
    Finding FindHolder(const SocketAddress& address, Clock::time_point deadline) {
        int fd = ConnectNow(address);
        if (fd < 0) {
            // ECONNREFUSED: the holder has bound the name but listens not
            // yet, or has just ended. EAGAIN: its backlog is full.
            return errno == ECONNREFUSED || errno == EAGAIN ? Finding::LookAgain : Finding::NotOurs;
        }
        const Finding finding =
            PeerIsSameUser(fd) ? AwaitHolderAnswer(fd, deadline) : Finding::NotOurs;
        if (finding == Finding::Holder) {
            holderFd = fd;
        } else {
            CloseIfOpen(fd);
        }
        return finding;
    }

    bool Serve() {
        wakeFd = eventfd(0, EFD_CLOEXEC);
        if (wakeFd < 0 || listen(listenFd, SOMAXCONN) != 0) {
            CloseIfOpen(listenFd);
            return false;
        }
        showRequests = std::make_unique<CallbackThread>(std::move(onShowRequest));
        listener = std::thread([this] { Listen(); });
        return true;
    }

    // Serves the listening socket and every connected later start until
    // woken. A later start may stay connected for as long as its window
    // search lasts before it sends its request or goes.
    void Listen() {
        std::vector<int> peers;
        while (true) {
            std::vector<pollfd> fds{{wakeFd, POLLIN, 0}, {listenFd, POLLIN, 0}};
            for (const int peer : peers) {
                fds.push_back({peer, POLLIN, 0});
            }
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            if (fds[0].revents != 0) {
                break;
            }
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (fds[i].revents != 0) {
                    HandleRequest(fds[i].fd);
                    std::erase(peers, fds[i].fd);
                }
            }
            if (fds[1].revents != 0) {
                Accept(peers);
            }
        }
        for (int peer : peers) {
            CloseIfOpen(peer);
        }
    }

    void Accept(std::vector<int>& peers) {
        int peer = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) {
            return;
        }
        if (!PeerIsSameUser(peer)) {
            CloseIfOpen(peer);
            return;
        }
        // The socket is new and empty, so the byte fits without waiting.
        [[maybe_unused]] const auto sent =
            send(peer, &kHolderAnswer, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (peers.size() >= kMaxWaitingPeers) {
            CloseIfOpen(peer);
            return;
        }
        peers.push_back(peer);
    }

    // Reads the one request a peer sends (or its end) and closes it.
    void HandleRequest(int peer) {
        char request = 0;
        if (read(peer, &request, 1) == 1 && request == kShowRequest) {
            showRequests->Post();
        }
        close(peer);
    }
};

InstanceLock::InstanceLock(std::function<void()> onShowRequest) : impl_(std::make_unique<Impl>()) {
    impl_->onShowRequest = std::move(onShowRequest);
}

InstanceLock::~InstanceLock() = default;

std::string InstanceLock::SocketName(const Text& name) {
    const std::string prefix = "mvaddr.instance." + std::to_string(geteuid()) + ".";
    // The address holds the name after a leading zero byte.
    constexpr std::size_t kMaxLength = sizeof(sockaddr_un::sun_path) - 1;
    if (prefix.size() + name.size() <= kMaxLength) {
        return prefix + name;
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    return prefix + "#" + hash;
}

InstanceLock::Outcome InstanceLock::Take(const Text& name) {
    if (impl_->firstTake) {
        const auto& [firstName, outcome] = *impl_->firstTake;
        return firstName == name ? outcome : Outcome::Unavailable;
    }
    const Outcome outcome = TakeOnce(name);
    impl_->firstTake.emplace(name, outcome);
    return outcome;
}

InstanceLock::Outcome InstanceLock::TakeOnce(const Text& name) {
    const SocketAddress address = AddressOf(name);
    const Clock::time_point deadline = Clock::now() + kFindHolderLimit;
    while (true) {
        if (impl_->Bind(address)) {
            return impl_->Serve() ? Outcome::Taken : Outcome::Unavailable;
        }
        if (errno != EADDRINUSE) {
            return Outcome::Unavailable;
        }
        switch (impl_->FindHolder(address, deadline)) {
            case Finding::Holder:
                return Outcome::HeldByAnother;
            case Finding::NotOurs:
                return Outcome::Unavailable;
            case Finding::LookAgain:
                break;
        }
        if (Clock::now() >= deadline) {
            return Outcome::Unavailable;
        }
        std::this_thread::sleep_for(kConnectRetryPause);
    }
}

bool InstanceLock::RequestShow() {
    // The socket does not block: a holder that reads nothing cannot hold
    // this start up.
    return impl_->holderFd >= 0 &&
           send(impl_->holderFd, &kShowRequest, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1;
}

}  // namespace mvaddr
