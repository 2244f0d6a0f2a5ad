#include "PrivateXServer.h"

#include <signal.h>

#include <cstdlib>

namespace mvaddr::test {

using namespace std::chrono_literals;

namespace {

std::optional<std::string> CurrentDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? std::optional<std::string>(display) : std::nullopt;
}

void SetDisplay(const std::optional<std::string>& display) {
    if (display) {
        setenv("DISPLAY", display->c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace

ScopedDisplay::ScopedDisplay(const std::string& display) : old_(CurrentDisplay()) {
    SetDisplay(display);
}

ScopedDisplay::~ScopedDisplay() {
    SetDisplay(old_);
}

PrivateXServer::PrivateXServer() : oldDisplay_(CurrentDisplay()) {
    // Xvfb picks a free display number and writes it to standard output once
    // it takes connections.
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/bin/sh", "-c",
        "exec /usr/bin/Xvfb -displayfd 1 -screen 0 640x480x24 -nolisten tcp 2>/dev/null"});
    if (const auto number = server_->ReadLine(20s); number && !number->empty()) {
        display_ = ":" + *number;
        SetDisplay(display_);
    }
}

PrivateXServer::~PrivateXServer() {
    Kill();
    SetDisplay(oldDisplay_);
}

void PrivateXServer::Signal(int signal) {
    // Never a signal to pid -1 (every process) or to a reaped pid.
    if (server_->Started() && !server_->WaitExit(0ms)) {
        kill(server_->Pid(), signal);
    }
}

void PrivateXServer::Stop() {
    Signal(SIGSTOP);
}

void PrivateXServer::Continue() {
    Signal(SIGCONT);
}

void PrivateXServer::Kill() {
    Continue();
    Signal(SIGTERM);
    server_->WaitExit(5s);  // the object's end kills it outright if it is still there
}

}  // namespace mvaddr::test
