#pragma once

#include <functional>

#include "app/TrayDesktop.h"
#include "text/Text.h"

namespace mvaddr {

// The desktop services the tool's commands use, replaceable in tests.
struct Platform {
    // Hands an address to the desktop's handler for it; false when none took it.
    std::function<bool(const Text& address)> openAddress;
    // Ends this copy (exit code 0) when another copy of the tool runs, after
    // bringing that copy's window to the front; returns otherwise.
    std::function<void()> forbidSecondInstance;
    // Ends the program through its end routine; does not return.
    std::function<void(int exitCode)> endProgram;
    // What the desktop offers the tray icon.
    TrayDesktop trayDesktop;
};

// The services in use; the real desktop's unless a test replaced them.
Platform& ToolPlatform();
Platform RealPlatform();

}  // namespace mvaddr
