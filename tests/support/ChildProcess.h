#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace mvaddr::test {

// A process a test starts, with pipes to its standard input and output. It
// is killed and reaped when the object goes, also when the test fails.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Started() const { return pid_ > 0; }
    // The next line of its output, without the line end; nullopt at the end
    // of its output or when none came within `timeout`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Closes its standard input (the helpers end on that).
    void CloseInput();
    // Its exit code once it has ended within `timeout` (128 + signal when a
    // signal ended it); nullopt while it runs.
    std::optional<int> WaitExit(std::chrono::milliseconds timeout);

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
    std::optional<int> exitCode_;
};

// Runs a shell command and gives its output with trailing white space cut.
std::string CommandOutput(const std::string& command);

}  // namespace mvaddr::test
