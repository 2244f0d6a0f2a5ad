/*
 * Runs a tinyproxy child with Basic authentication and a generated configuration in a temporary
 * folder. The constructor makes up to five attempts, each with a newly probed loopback port and a
 * rewritten configuration. Launch spawns the proxy and polls until it accepts connections or
 * exits. port_ is set only on success, and pid_ stays positive only while a proxy runs. End
 * terminates the child and reaps it, and the destructor also removes the folder.
 */
#include "TinyproxyProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "Eventually.h"

extern char** environ;

namespace mvaddr::testing {
namespace {

// Retries exist because the probed port can be taken by another process before tinyproxy binds it.
constexpr int kLaunchAttempts = 5;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

// A port that was free a moment ago: tinyproxy takes its port from its
// configuration, so the test picks one the system hands out and passes it on.
int FreeLoopbackPort() {
    // Binding port 0 lets the kernel choose a port, and getsockname reads it back; any failure
    // returns 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        // Closing the socket frees the port for tinyproxy to bind.
        close(fd);
    }
    return port;
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool ok =
        fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return ok;
}

}  // namespace

TinyproxyProcess::TinyproxyProcess(const std::string& user, const std::string& password) {
    char pattern[] = "/tmp/mvaddr-tinyproxy-XXXXXX";
    // mkdtemp fills in the XXXXXX in place. On failure there is no folder and pid_ stays -1, so
    // IsRunning reports false.
    if (mkdtemp(pattern) == nullptr) {
        return;
    }
    folder_ = pattern;
    // The loop stops at the first attempt that leaves pid_ positive, because Launch resets pid_ to
    // -1 on every failure.
    for (int attempt = 0; attempt < kLaunchAttempts && pid_ <= 0; ++attempt) {
        const int port = FreeLoopbackPort();
        std::ofstream config(ConfigPath());
        config << "Port " << port << "\n"
               << "Listen 127.0.0.1\n"
               << "Timeout 30\n"
               << "MaxClients 20\n"
               << "LogLevel Critical\n"
               << "LogFile \"" << folder_ << "/tinyproxy.log\"\n"
               << "Allow 127.0.0.1\n"
               << "BasicAuth " << user << " " << password << "\n";
        config.close();
        if (Launch(port)) {
            port_ = port;
        }
    }
}

TinyproxyProcess::~TinyproxyProcess() {
    End();
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string TinyproxyProcess::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string TinyproxyProcess::ConfigPath() const {
    return folder_ + "/tinyproxy.conf";
}

bool TinyproxyProcess::Launch(int port) {
    char program[] = "tinyproxy";
    char foreground[] = "-d";
    char configFlag[] = "-c";
    std::string configPath = ConfigPath();
    char* argv[] = {program, foreground, configFlag, configPath.data(), nullptr};
    pid_t pid = -1;
    // posix_spawnp finds tinyproxy on PATH. The -d flag keeps it in the foreground, so `pid` is
    // the process End signals.
    if (posix_spawnp(&pid, "tinyproxy", nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    pid_ = pid;
    bool gaveUp = false;  // e.g. the port was taken
    const bool accepts = test::Eventually(
        [&] {
            if (Accepts(port)) {
                return true;
            }
            // With WNOHANG, waitpid returns the pid only if the child has already exited, and it
            // reaps the child at the same time.
            gaveUp = waitpid(pid_, nullptr, WNOHANG) == pid_;
            return gaveUp;
        },
        std::chrono::seconds(5));
    if (gaveUp) {
        // The child has already been reaped, so there is nothing left for End to kill.
        pid_ = -1;
        return false;
    }
    if (!accepts) {
        // A proxy that is alive but not accepting after 5 s is terminated.
        End();
    }
    return accepts;
}

void TinyproxyProcess::End() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Reaping prevents a zombie. Resetting pid_ makes a later End, such as the destructor's,
        // do nothing.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

}  // namespace mvaddr::testing
