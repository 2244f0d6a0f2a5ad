#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ChildProcess.h"

namespace mvaddr::test {

// An Xvfb of the test's own, without a window manager, that the test may
// stop, let go on, kill or starve. DISPLAY names it while the object lives;
// the object ends the server (letting a stopped one go on first) and gives
// DISPLAY back its old value.
class PrivateXServer {
  public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False when the server did not come up.
    bool Started() const { return !display_.empty(); }
    const std::string& Display() const { return display_; }
    // SIGSTOP: the server keeps its connections but answers nothing.
    void Stop();
    // SIGCONT.
    void Continue();
    // Ends the server and waits for it: every connection breaks.
    void Kill();

  private:
    void Signal(int signal);

    std::unique_ptr<ChildProcess> server_;
    std::string display_;
    std::optional<std::string> oldDisplay_;
};

// Sets DISPLAY while the object lives, then gives it back its old value.
class ScopedDisplay {
  public:
    explicit ScopedDisplay(const std::string& display);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

  private:
    std::optional<std::string> old_;
};

}  // namespace mvaddr::test
