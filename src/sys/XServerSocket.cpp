/*
 * Opens a socket to the X server named by $DISPLAY and looks up this user's authorisation for it.
 * ConnectToXServer parses the name and picks the local socket, an explicit socket path or TCP.
 * Every attempt goes through ConnectBefore, so all tries share one deadline. Once a socket
 * connects, FindAuthorisation reads its peer address to choose the authority-file entry and fills
 * authName and authData on the returned struct.
 */
#include "sys/XServerSocket.h"

#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace mvaddr {
namespace {

using Clock = std::chrono::steady_clock;

// Connects a new non-blocking socket to `address`; -1 when that fails or
// has not succeeded by `deadline`.
int ConnectBefore(int family, const sockaddr* address, socklen_t length,
                  Clock::time_point deadline) {
    // The socket is non-blocking so that poll can bound the connect by the deadline; the flag
    // stays set on the returned socket.
    const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, address, length) == 0) {
        return fd;
    }
    // A pending connect is finished once the socket turns writable, and SO_ERROR then tells
    // success from refusal; a deadline already past gives left <= 0 and skips poll.
    if (errno == EINPROGRESS || errno == EAGAIN) {
        // Rounded up, so that a remainder under one millisecond still waits instead of becoming 0.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd writable{fd, POLLOUT, 0};
        int error = 0;
        socklen_t errorLength = sizeof error;
        if (left > 0 && poll(&writable, 1, static_cast<int>(left)) == 1 &&
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0) {
            return fd;
        }
    }
    close(fd);
    return -1;
}

// The local socket of the display: the abstract one first, as the X
// libraries do, then the one in the file system.
int ConnectLocal(const std::string& path, bool tryAbstract, Clock::time_point deadline) {
    sockaddr_un address{};
    // The path needs one spare byte, either for the leading zero of an abstract name or for the
    // closing zero of a file path.
    if (path.size() + 1 >= sizeof address.sun_path) {
        return -1;
    }
    address.sun_family = AF_UNIX;
    if (tryAbstract) {
        std::memcpy(address.sun_path + 1, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (const int fd =
                ConnectBefore(AF_UNIX, reinterpret_cast<sockaddr*>(&address), length, deadline);
            fd >= 0) {
            return fd;
        }
        address.sun_path[0] = '\0';
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    address.sun_path[path.size()] = '\0';
    return ConnectBefore(AF_UNIX, reinterpret_cast<sockaddr*>(&address), sizeof address, deadline);
}

int ConnectTcp(const std::string& host, int display, Clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The service is the port as text: for example, display 2 gives "6002".
    if (getaddrinfo(host.c_str(), std::to_string(6000 + display).c_str(), &hints, &found) != 0) {
        return -1;
    }
    int fd = -1;
    // Tries each resolved address in order until one connects, all against the same deadline.
    for (const addrinfo* each = found; each != nullptr && fd < 0; each = each->ai_next) {
        fd = ConnectBefore(each->ai_family, each->ai_addr, each->ai_addrlen, deadline);
    }
    freeaddrinfo(found);
    if (fd >= 0) {
        const int on = 1;
        // Turns off Nagle's algorithm for the small X requests; the result of setsockopt is not
        // checked.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd;
}

// The authority file's entry for the server at the socket's other end:
// a local server (a unix socket or the loopback address) is named by this
// host's name, a remote one by its address.
void FindAuthorisation(XServerSocket& server, int display) {
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (getpeername(server.fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        return;
    }
    unsigned short family = FamilyLocal;
    std::string address;
    if (peer.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        if (in.s_addr != htonl(INADDR_LOOPBACK)) {
            family = XCB_FAMILY_INTERNET;
            address.assign(reinterpret_cast<const char*>(&in), sizeof in);
        }
    } else if (peer.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&in6)) {
            // An IPv4-mapped IPv6 peer is matched as the IPv4 address held in its last four bytes.
            const in_addr_t v4 = *reinterpret_cast<const in_addr_t*>(in6.s6_addr + 12);
            if (v4 != htonl(INADDR_LOOPBACK)) {
                family = XCB_FAMILY_INTERNET;
                address.assign(reinterpret_cast<const char*>(in6.s6_addr + 12), 4);
            }
        } else if (!IN6_IS_ADDR_LOOPBACK(&in6)) {
            family = XCB_FAMILY_INTERNET_6;
            address.assign(reinterpret_cast<const char*>(&in6), sizeof in6);
        }
    }
    if (family == FamilyLocal) {
        // One byte is held back, so the name stays zero-terminated even when gethostname cuts it.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0) {
            return;
        }
        address = host;
    }
    const std::string number = std::to_string(display);
    // XauGetBestAuthByAddr takes char**, so the type name lives in a writable array.
    char cookieName[] = "MIT-MAGIC-COOKIE-1";
    char* names[] = {cookieName};
    int nameLengths[] = {static_cast<int>(sizeof cookieName - 1)};
    // libXau keeps the authority file's name in a buffer of its own that it
    // frees and allocates again: lookups of several threads take turns.
    static std::mutex lookupGuard;
    std::unique_lock lookup(lookupGuard);
    std::unique_ptr<Xauth, decltype(&XauDisposeAuth)> entry(
        XauGetBestAuthByAddr(family, static_cast<unsigned short>(address.size()), address.data(),
                             static_cast<unsigned short>(number.size()), number.data(), 1, names,
                             nameLengths),
        &XauDisposeAuth);
    if (entry) {
        server.authName.assign(entry->name, entry->name_length);
        server.authData.assign(entry->data, entry->data_length);
    }
}

}  // namespace

XServerSocket ConnectToXServer(Clock::time_point deadline) {
    XServerSocket server;
    const char* name = std::getenv("DISPLAY");
    char* parsedHost = nullptr;
    int display = 0;
    // With no $DISPLAY, or one that will not parse, the function returns with fd -1;
    // xcb_parse_display also fills in the screen.
    if (name == nullptr || xcb_parse_display(name, &parsedHost, &display, &server.screen) == 0) {
        return server;
    }
    const std::string host = parsedHost != nullptr ? parsedHost : "";
    std::free(parsedHost);
    // For example, ":1" gives an empty host and the socket /tmp/.X11-unix/X1.
    if (host.empty() || host == "unix") {
        server.fd = ConnectLocal("/tmp/.X11-unix/X" + std::to_string(display), true, deadline);
    } else if (host.front() == '/') {
        server.fd = ConnectLocal(host, false, deadline);
    } else {
        server.fd = ConnectTcp(host, display, deadline);
    }
    if (server.fd >= 0) {
        FindAuthorisation(server, display);
    }
    return server;
}

}  // namespace mvaddr
