// One WebRequest call against a loopback server that runs in a child
// process, so the server's own buffers stay out of this process's figures.
// Prints the call's peak resident memory (VmHWM), its duration, the body size
// and the status text's number.
//
//   bench_net_limits endless          an answer without end, as fast as it goes
//   bench_net_limits sized BYTES      an answer of BYTES bytes
//   bench_net_limits trickle SECONDS  one body byte per second, with that time-out
//   bench_net_limits                  the endless and a 16 MiB answer, each in a
//                                     process of its own
//
// A watchdog ends the program when its memory passes 2 GiB or the call runs
// longer than three minutes, and says so.
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "net/WebRequest.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long long kMemoryCeilingKiB = 2LL * 1024 * 1024;
constexpr auto kLongestCall = std::chrono::minutes(3);

struct Answer {
    bool endless = false;
    long long bytes = 0;
    bool trickle = false;
};

// A "Vm...:" figure of /proc/self/status in KiB.
long long StatusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::atoll(line.c_str() + key.size());
        }
    }
    return -1;
}

void SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            _exit(0);
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

// The child: one connection, the request head read, then the answer.
[[noreturn]] void Serve(int listener, const Answer& answer) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int fd = accept(listener, nullptr, nullptr);
    std::string head;
    char buffer[65536];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            _exit(0);
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    std::string reply = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (!answer.endless) {
        reply += "Content-Length: " + std::to_string(answer.bytes) + "\r\n";
    }
    reply += "\r\n";
    SendAll(fd, reply.data(), reply.size());
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    for (long long left = answer.bytes; answer.endless || left > 0;) {
        const std::size_t piece =
            answer.trickle   ? 1
            : answer.endless ? sizeof buffer
                             : static_cast<std::size_t>(std::min<long long>(left, sizeof buffer));
        SendAll(fd, buffer, piece);
        left -= static_cast<long long>(piece);
        if (answer.trickle) {
            sleep(1);
        }
    }
    close(fd);
    _exit(0);
}

void Watch(std::atomic<bool>& done, Clock::time_point start, pid_t server) {
    while (!done) {
        const long long rss = StatusKiB("VmRSS:");
        const auto took = Clock::now() - start;
        if (rss > kMemoryCeilingKiB || took > kLongestCall) {
            std::printf("stopped by the watchdog after %.1f s: VmRSS %lld KiB, VmHWM %lld KiB\n",
                        std::chrono::duration<double>(took).count(), rss, StatusKiB("VmHWM:"));
            std::fflush(stdout);
            kill(server, SIGKILL);
            _exit(2);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 1) {
        const std::string self = argv[0];
        const std::string sized = " sized " + std::to_string(mvaddr::kMaxResponseBodyBytes);
        return std::system((self + " endless").c_str()) != 0 ||
               std::system((self + sized).c_str()) != 0;
    }
    Answer answer;
    int timeoutSeconds = 5;
    if (mode == "endless") {
        answer.endless = true;
    } else if (mode == "sized" && argc > 2) {
        answer.bytes = std::atoll(argv[2]);
    } else if (mode == "trickle" && argc > 2) {
        answer.trickle = true;
        answer.bytes = 1000000;
        timeoutSeconds = std::atoi(argv[2]);
    } else {
        std::fprintf(stderr, "usage: %s endless | sized BYTES | trickle SECONDS\n", argv[0]);
        return 1;
    }

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
        listen(listener, 1) ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length)) {
        std::perror("listen");
        return 1;
    }
    const pid_t server = fork();
    if (server == 0) {
        Serve(listener, answer);
    }
    close(listener);

    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    const long long before = StatusKiB("VmHWM:");
    const Clock::time_point start = Clock::now();
    std::atomic<bool> done{false};
    std::thread watchdog(Watch, std::ref(done), start, server);

    mvaddr::Text statusText;
    mvaddr::ByteSet bodyBytes;
    const mvaddr::Text result =
        mvaddr::WebRequest(url, 0, "", nullptr, nullptr, "", nullptr, false, "", "", "", "", "",
                           timeoutSeconds, nullptr, &statusText, &bodyBytes);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    watchdog.join();
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);

    std::printf(
        "%s: %.1f s, body %zu bytes, text %zu bytes, status %.3s, VmHWM %lld KiB "
        "(%lld KiB before the call)\n",
        mode.c_str(), took, bodyBytes.size(), result.size(), statusText.c_str(),
        StatusKiB("VmHWM:"), before);
    return 0;
}
