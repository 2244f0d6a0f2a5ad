#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Eventually.h"

namespace mvaddr::desktop {

using test::ChildProcess;
using test::Eventually;

// Helpers for tests that drive a real program on the X display of the test's
// own desktop with xdotool, xprop and xwininfo.

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output
};
// Runs a shell command line made by the test itself (never outside input).
CommandResult Shell(const std::string& commandLine);

struct WindowInfo {
    unsigned long id = 0;
    int x = 0;  // absolute, on the screen
    int y = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
    bool overrideRedirect = false;
};

std::optional<WindowInfo> InfoOf(unsigned long window);
// Every window that carries the process's id (_NET_WM_PID).
std::vector<WindowInfo> WindowsOf(pid_t pid);
// The process's viewable window of that size.
std::optional<WindowInfo> ViewableWindowOf(pid_t pid, int width, int height);
// The tool's main window, by its size.
inline constexpr int kToolWindowWidth = 430;
inline constexpr int kToolWindowHeight = 396;
// The tool's viewable main window.
std::optional<WindowInfo> ToolWindowOf(pid_t pid);
// The process's viewable popup (an override-redirect window: a menu).
std::optional<WindowInfo> PopupOf(pid_t pid);
// The process's icon embedded in the tray host's panel.
std::optional<WindowInfo> TrayIconOf(pid_t pid);
// What xwininfo -tree prints of every tray host panel: the icons embedded in it.
std::string TrayPanelTrees();
// The atoms of the window's _NET_WM_STATE, as xprop prints them.
std::string NetWmStateOf(unsigned long window);
unsigned long ActiveWindow();
// Saves a picture of the whole screen.
void SaveScreenshot(const std::string& path);

}  // namespace mvaddr::desktop
