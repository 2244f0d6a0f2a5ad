/*
 * Helpers that inspect a running process's X11 windows from tests by running xdotool, xwininfo,
 * xprop and import through the shell and parsing their text output. Shell is the single way out to
 * those commands. WindowsOf turns xdotool's window ids into WindowInfo records, and the finders
 * filter those records by visibility, size, override-redirect or membership in a panel's window
 * tree.
 */
#include "tests/app/DesktopSession.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <thread>

namespace mvaddr::desktop {
namespace {

int FieldOf(const std::string& text, const std::string& label) {
    const auto at = text.find(label);
    // A missing label gives 0. atoi skips the spaces after the label and reads the number that
    // follows.
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size());
}

std::vector<unsigned long> IdsIn(const std::string& output) {
    std::vector<unsigned long> ids;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            // Each non-empty line must be a decimal id; std::stoul throws on a line that is not a
            // number.
            ids.push_back(std::stoul(line));
        }
    }
    return ids;
}

}  // namespace

CommandResult Shell(const std::string& commandLine) {
    CommandResult result;
    // Standard error is discarded, so `output` holds only what the command writes to standard
    // output.
    FILE* pipe = popen((commandLine + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    // All output is read before pclose, so the command can finish writing and its status can be
    // collected.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A command that did not exit normally, for instance one killed by a signal, gets the exit
    // code -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::optional<WindowInfo> InfoOf(unsigned long window) {
    const CommandResult info = Shell("xwininfo -id " + std::to_string(window));
    // When xwininfo fails, for example because the window is already gone, the result is nothing.
    if (info.exitCode != 0) {
        return std::nullopt;
    }
    const std::string& text = info.output;
    return WindowInfo{
        .id = window,
        .x = FieldOf(text, "Absolute upper-left X:"),
        .y = FieldOf(text, "Absolute upper-left Y:"),
        .width = FieldOf(text, "Width:"),
        .height = FieldOf(text, "Height:"),
        .viewable = text.find("Map State: IsViewable") != std::string::npos,
        .overrideRedirect = text.find("Override Redirect State: yes") != std::string::npos,
    };
}

std::vector<WindowInfo> WindowsOf(pid_t pid) {
    std::vector<WindowInfo> windows;
    for (const unsigned long id :
         IdsIn(Shell("xdotool search --all --pid " + std::to_string(pid)).output)) {
        // Windows that vanish between the search and the query are skipped.
        if (auto info = InfoOf(id)) {
            windows.push_back(*info);
        }
    }
    return windows;
}

std::optional<WindowInfo> ViewableWindowOf(pid_t pid, int width, int height) {
    // The first window in xdotool's order that is viewable and has exactly this size is returned.
    for (const WindowInfo& window : WindowsOf(pid)) {
        if (window.viewable && window.width == width && window.height == height) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<WindowInfo> ToolWindowOf(pid_t pid) {
    return ViewableWindowOf(pid, kToolWindowWidth, kToolWindowHeight);
}

std::optional<WindowInfo> PopupOf(pid_t pid) {
    // The embedded tray icon bypasses the window manager too.
    const std::optional<WindowInfo> icon = TrayIconOf(pid);
    for (const WindowInfo& window : WindowsOf(pid)) {
        // Only a viewable override-redirect window that is not the tray icon counts as the popup.
        if (window.viewable && window.overrideRedirect && (!icon || icon->id != window.id)) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<WindowInfo> TrayIconOf(pid_t pid) {
    const std::vector<unsigned long> panels =
        IdsIn(Shell("xdotool search --classname '^panel$'").output);
    for (const unsigned long panel : panels) {
        const std::string tree = Shell("xwininfo -tree -id " + std::to_string(panel)).output;
        for (const WindowInfo& window : WindowsOf(pid)) {
            std::ostringstream hex;
            // The id is written as 0x followed by lower-case hex and a trailing space. The space
            // keeps one id from matching the start of a longer one.
            hex << "0x" << std::hex << window.id << ' ';
            // Only a viewable window of the process that appears somewhere in a panel's tree
            // counts as the icon.
            if (window.viewable && tree.find(hex.str()) != std::string::npos) {
                return window;
            }
        }
    }
    return std::nullopt;
}

std::string TrayPanelTrees() {
    return Shell("for p in $(xdotool search --classname '^panel$'); do xwininfo -tree -id $p; done")
        .output;
}

std::string NetWmStateOf(unsigned long window) {
    return Shell("xprop -id " + std::to_string(window) + " _NET_WM_STATE").output;
}

unsigned long ActiveWindow() {
    const std::vector<unsigned long> ids = IdsIn(Shell("xdotool getactivewindow").output);
    // 0 stands for no active window, for instance when xdotool printed nothing.
    return ids.empty() ? 0 : ids.front();
}

void SaveScreenshot(const std::string& path) {
    // The path is placed in single quotes and the whole root window is captured.
    Shell("import -window root '" + path + "'");
}

}  // namespace mvaddr::desktop
