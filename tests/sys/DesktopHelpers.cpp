#include "DesktopHelpers.h"

#include <gtest/gtest.h>

#include "Eventually.h"

// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace mvaddr::test {

using namespace std::chrono_literals;

namespace {

// The xdotool command that prints the first visible window named exactly
// `title`; with `wait`, it waits (at most 10 s) for one to appear.
std::string SearchByTitle(const std::string& title, bool wait = false) {
    return std::string(wait ? "timeout 10 xdotool search --sync" : "xdotool search") +
           " --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1";
}

// Runs `write` over a connection of its own and waits until the server has
// done it.
template <typename Write>
void WithDisplay(Write write) {
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        ADD_FAILURE() << "no display";
        return;
    }
    write(display);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace

HelperWindows OpenWindows(const std::vector<std::vector<std::string>>& windows) {
    std::vector<std::string> argv{WINDOW_HELPER};
    for (const auto& window : windows) {
        argv.push_back("--window");
        argv.insert(argv.end(), window.begin(), window.end());
    }
    HelperWindows helper{std::make_unique<ChildProcess>(argv), {}};
    while (const auto line = helper.process->ReadLine(15s)) {
        if (*line == "ready") {
            return helper;
        }
        helper.windows.push_back(std::stoll(*line));
    }
    ADD_FAILURE() << "window_helper did not open its windows";
    return helper;
}

WindowId ActiveWindow() {
    const std::string active = CommandOutput("xdotool getactivewindow 2>/dev/null");
    return active.empty() ? 0 : std::stoll(active);
}

std::string PropertyText(WindowId window, const std::string& property) {
    return CommandOutput("xprop -id " + std::to_string(window) + " " + property + " 2>&1");
}

bool IsMapped(WindowId window) {
    return CommandOutput("xwininfo -id " + std::to_string(window) + " 2>&1").find("IsViewable") !=
           std::string::npos;
}

WindowId RootWindowId() {
    WindowId root = 0;
    WithDisplay(
        [&](::Display* display) { root = static_cast<WindowId>(DefaultRootWindow(display)); });
    return root;
}

void SetProperty32(WindowId window, const std::string& property,
                   const std::vector<WindowId>& values) {
    // Xlib hands 32-bit values over as longs.
    const std::vector<long> longs(values.begin(), values.end());
    WithDisplay([&](::Display* display) {
        XChangeProperty(display, static_cast<Window>(window),
                        XInternAtom(display, property.c_str(), False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(longs.data()),
                        static_cast<int>(longs.size()));
    });
}

void SetStringProperty(WindowId window, const std::string& property, const std::string& text) {
    WithDisplay([&](::Display* display) {
        XChangeProperty(display, static_cast<Window>(window),
                        XInternAtom(display, property.c_str(), False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    });
}

WindowId WaitForVisibleWindow(const std::string& title) {
    const std::string found = CommandOutput(SearchByTitle(title, true));
    return found.empty() ? 0 : std::stoll(found);
}

WindowId PressKeysInWindow(const std::string& title, const std::string& keys) {
    const WindowId found = WaitForVisibleWindow(title);
    if (found == 0) {
        return 0;
    }
    const std::string id = std::to_string(found);
    CommandOutput("xdotool windowactivate --sync " + id + " sleep 0.2 " + keys);
    // A box the keys did not close is closed with its default button, so
    // that a failing test does not wait for ever.
    if (!Eventually([&] { return CommandOutput(SearchByTitle(title)).empty(); }, 5s)) {
        CommandOutput("xdotool windowactivate --sync " + id + " key Return");
    }
    return found;
}

std::string AltKey(char letter) {
    return std::string("keydown Alt_L sleep 0.1 key ") + letter + " sleep 0.1 keyup Alt_L";
}

}  // namespace mvaddr::test
