#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <fstream>

namespace mvaddr::test {

// Sanitizers reserve far more address space than they use, so a cap on it
// makes them fail before the code under test runs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAddressSpaceCapWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kAddressSpaceCapWorks = false;
#else
inline constexpr bool kAddressSpaceCapWorks = true;
#endif
#else
inline constexpr bool kAddressSpaceCapWorks = true;
#endif

// The exit code of a child whose `body` let an exception out; in a program
// such an exception ends the process.
inline constexpr int kExceptionEscaped = 3;

// Runs `body` in a child process whose address space may grow no more than
// `headroom` bytes beyond its size at the start, so that a test can make a
// large allocation fail without using gigabytes. Gives the child's exit code
// (`body`'s result, or kExceptionEscaped), 128 + the signal when a signal ended it (an abort is
// 134), or -1 when no child could be started.
template <typename Body>
int ExitCodeWithMemoryHeadroom(std::size_t headroom, Body body) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t cap = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit limit{cap, cap};
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(125);
        }
        try {
            _exit(body());
        } catch (...) {
            _exit(kExceptionEscaped);
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace mvaddr::test
