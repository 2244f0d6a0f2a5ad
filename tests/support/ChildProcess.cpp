/*
 * Starts a helper process with posix_spawn and pipes on its standard input and output. It reads
 * the child's output line by line with a deadline and waits for its exit by polling waitpid
 * through Eventually. The destructor kills and reaps a child that has not yet been reaped.
 * CommandOutput runs a shell command through popen and collects what it prints.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>

#include "Eventually.h"

extern char** environ;

namespace mvaddr::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child; the dup2 copies onto standard input
    // and output do not carry the flag.
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        // Without pipes pid_ stays -1, so Started() is false.
        return;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // args[0] is used as a path as it stands; posix_spawn does not search PATH.
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here, so reading hits end of file once the child closes its
    // output, and the child sees end of input when CloseInput runs.
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

ChildProcess::~ChildProcess() {
    // A reaped child is not killed, since its pid may already belong to another process.
    if (pid_ > 0 && !exitCode_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    CloseInput();
    if (output_ >= 0) {
        close(output_);
    }
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (const auto newline = buffered_.find('\n'); newline != std::string::npos) {
            std::string line = buffered_.substr(0, newline);
            buffered_.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd fd{output_, POLLIN, 0};
        // The remaining time is computed afresh on each round, so several partial reads together
        // stay within `timeout`.
        if (output_ < 0 || left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            return std::nullopt;
        }
        char chunk[256];
        const ssize_t got = read(output_, chunk, sizeof chunk);
        // At end of file a last line without a newline stays in buffered_ and is not returned.
        if (got <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::CloseInput() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
    if (exitCode_ || pid_ <= 0) {
        return exitCode_;
    }
    Eventually(
        [this] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // For example, a child ended by SIGKILL (9) gives 137.
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return exitCode_.has_value();
        },
        timeout);
    return exitCode_;
}

std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string output;
    if (!pipe) {
        return output;
    }
    char chunk[256];
    while (const std::size_t got = fread(chunk, 1, sizeof chunk, pipe.get())) {
        output.append(chunk, got);
    }
    // For example, "abc\n" becomes "abc".
    while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back()))) {
        output.pop_back();
    }
    return output;
}

}  // namespace mvaddr::test
