/*
 * Runs a loopback HTTP server whose replies come from a script function, for tests that need a web
 * service. The constructor binds and listens, then starts an acceptor thread. AcceptLoop gives
 * each connection a detached worker, which reads one request, records it, sends the reply's pieces
 * with pauses, optionally holds the connection open and then closes it. A shared State guarded by
 * one mutex holds the recorded requests, the open connections and the worker count. Stop sets the
 * stopping flag, shuts sockets down to wake blocked calls, joins the acceptor and waits until no
 * worker is left before closing the listener.
 */
#include "ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace mvaddr::testing {
namespace {

std::string Lower(std::string text) {
    // The char is passed as unsigned char, because tolower needs a value that fits unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool SameName(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

std::string Trimmed(const std::string& text) {
    // Only spaces are trimmed; tabs stay.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Reads one request: the head up to the empty line and as many body bytes as
// Content-Length says. False when the peer closed before a whole head.
bool ReadRequest(int fd, ReceivedRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd;
    // The head may arrive in several pieces; bytes after the blank line can already be body.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t lineEnd = data.find("\r\n");
    request.requestLine = data.substr(0, lineEnd);
    // For "GET / HTTP/1.1\r\nHost: x\r\n\r\n" the header block is "Host: x\r\n": each header line
    // keeps its CRLF, and the blank line's CRLF is left out.
    request.headerBlock = data.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
    std::size_t start = lineEnd + 2;
    while (start < headEnd + 2) {
        const std::size_t end = data.find("\r\n", start);
        const std::string line = data.substr(start, end - start);
        // A line without a colon becomes a header whose name is the whole line and whose value is
        // empty; repeated names are kept in order.
        const std::size_t colon = line.find(':');
        request.headers.emplace_back(line.substr(0, colon), colon == std::string::npos
                                                                ? ""
                                                                : Trimmed(line.substr(colon + 1)));
        start = end + 2;
    }
    const std::string lengthText = request.Header("Content-Length");
    request.body = data.substr(headEnd + 4);
    if (lengthText.empty()) {
        return true;
    }
    const std::size_t length = std::stoul(lengthText);
    while (request.body.size() < length) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        // A peer that closes early leaves a short body, and the request still counts as read.
        if (got <= 0) {
            break;
        }
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    // Bytes beyond Content-Length, such as a second pipelined request, go to `excess` instead of
    // the body.
    if (request.body.size() > length) {
        request.excess = request.body.substr(length);
        request.body.resize(length);
    }
    return true;
}

void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE for the
        // whole test process; on any error the rest is dropped.
        const ssize_t done = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(done);
    }
}

}  // namespace

std::string ReceivedRequest::Method() const {
    // Up to the first space; without one, the whole line.
    return requestLine.substr(0, requestLine.find(' '));
}

std::string ReceivedRequest::Target() const {
    const std::size_t first = requestLine.find(' ');
    const std::size_t last = requestLine.rfind(' ');
    // Between the first and the last space: "GET /a HTTP/1.1" gives "/a".
    return first == std::string::npos ? std::string()
                                      : requestLine.substr(first + 1, last - first - 1);
}

std::string ReceivedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        // Names compare case-insensitively, and the first match wins.
        if (SameName(key, name)) {
            return value;
        }
    }
    return {};
}

int ReceivedRequest::HeaderCount(const std::string& name) const {
    return static_cast<int>(std::count_if(headers.begin(), headers.end(), [&](const auto& header) {
        return SameName(header.first, name);
    }));
}

ScriptedReply HttpAnswer(int status, const std::string& reason,
                         const std::vector<std::string>& headerLines, const std::string& body) {
    std::string bytes = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const std::string& line : headerLines) {
        bytes += line + "\r\n";
    }
    // Content-Length and Connection: close are always appended after the caller's lines.
    bytes += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    bytes += body;
    // A single piece, sent at once, with the connection closed afterwards.
    return ScriptedReply{{bytes}};
}

// Held by shared_ptr, so detached workers can keep it alive after the server object is gone.
struct ScriptedHttpServer::State : std::enable_shared_from_this<State> {
    Script script;
    int listener = -1;
    int port = 0;
    std::thread acceptor;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    std::condition_variable idle;
    bool stopping = false;
    int activeWorkers = 0;
    std::vector<int> openConnections;
    std::vector<ReceivedRequest> requests;

    // Waits up to `pause`; false when the server stops meanwhile.
    bool Pause(std::chrono::milliseconds pause) {
        std::unique_lock lock(mutex);
        // The predicate makes wait_for return true once stopping is set, so the negation means the
        // full pause passed.
        return !stopped.wait_for(lock, pause, [this] { return stopping; });
    }

    void Serve(int fd) {
        ReceivedRequest request;
        if (ReadRequest(fd, request)) {
            {
                std::lock_guard lock(mutex);
                // The request is recorded before the script runs, so Requests() shows it even
                // while a slow or held reply is still going on.
                requests.push_back(request);
            }
            const ScriptedReply reply = script(request);
            for (std::size_t i = 0; i < reply.pieces.size(); ++i) {
                // Pauses fall only between pieces, and a stop drops the pieces not yet sent.
                if (i > 0 && !Pause(reply.pauseBetween)) {
                    break;
                }
                SendAll(fd, reply.pieces[i]);
            }
            if (reply.holdOpen) {
                std::unique_lock lock(mutex);
                // A held connection stays open until Stop sets stopping.
                stopped.wait(lock, [this] { return stopping; });
            }
        }
        std::lock_guard lock(mutex);
        // The descriptor leaves openConnections under the lock before it is closed, so Stop never
        // shuts down a number the system has already handed out again.
        std::erase(openConnections, fd);
        close(fd);
        --activeWorkers;
        idle.notify_all();
    }

    void AcceptLoop() {
        for (;;) {
            // accept blocks outside the lock; the lock is taken only to check stopping and record
            // the connection.
            const int fd = accept(listener, nullptr, nullptr);
            std::lock_guard lock(mutex);
            // Once Stop has shut the listener down, accept returns and this check ends the loop.
            if (stopping) {
                if (fd >= 0) {
                    close(fd);
                }
                return;
            }
            if (fd < 0) {
                // A failed accept is retried as long as the server is not stopping.
                continue;
            }
            openConnections.push_back(fd);
            // Counted under the same lock as the stopping check, so Stop's wait includes every
            // worker that was started.
            ++activeWorkers;
            // Detached, so a long run of connections leaves no threads behind;
            // the shared state outlives the last of them.
            std::thread([self = shared_from_this(), fd] { self->Serve(fd); }).detach();
        }
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            for (int fd : openConnections) {
                // The shutdown wakes workers blocked in recv; each worker closes its own
                // descriptor.
                shutdown(fd, SHUT_RDWR);
            }
        }
        // Wakes workers waiting in Pause or holding a connection open.
        stopped.notify_all();
        if (listener >= 0) {
            // This makes the acceptor's blocked accept return.
            shutdown(listener, SHUT_RDWR);
        }
        if (acceptor.joinable()) {
            acceptor.join();
        }
        {
            std::unique_lock lock(mutex);
            // After this no worker touches the sockets; the detached threads may still be
            // returning, and the shared state keeps them safe from a dangling pointer.
            idle.wait(lock, [this] { return activeWorkers == 0; });
        }
        if (listener >= 0) {
            // Closed only after the acceptor has been joined, so accept can never use the number
            // once it is released.
            close(listener);
        }
    }
};

ScriptedHttpServer::ScriptedHttpServer(Script script, int port)
    : state_(std::make_shared<State>()) {
    state_->script = std::move(script);
    // SOCK_CLOEXEC keeps the socket out of processes the tests spawn.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    // A fixed port can be bound again while connections of an earlier run
    // linger in TIME_WAIT; a port some other listener holds stays refused.
    const int reuse = 1;
    // Only a fixed port needs this; port 0 lets the system pick a free one.
    if (fd >= 0 && port != 0) {
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 128) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        // On failure listener stays -1, so IsListening() is false and Stop finds no acceptor to
        // join.
        return;
    }
    state_->listener = fd;
    state_->port = ntohs(address.sin_port);
    // A raw pointer is enough here because Stop joins the acceptor before the state can go.
    state_->acceptor = std::thread([state = state_.get()] { state->AcceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    // Blocks until the acceptor and every worker are done, including held-open connections.
    state_->Stop();
}

bool ScriptedHttpServer::IsListening() const {
    return state_->listener >= 0;
}

std::string ScriptedHttpServer::Address() const {
    return "127.0.0.1:" + std::to_string(state_->port);
}

std::string ScriptedHttpServer::Url(const std::string& path) const {
    return "http://" + Address() + path;
}

std::vector<ReceivedRequest> ScriptedHttpServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy taken under the lock, while workers may still be adding requests.
    return state_->requests;
}

}  // namespace mvaddr::testing
