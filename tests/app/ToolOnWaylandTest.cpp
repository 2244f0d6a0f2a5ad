// The real program in a Wayland session with XWayland (the test runs inside
// tests/support/with-weston.sh, which sets WAYLAND_DISPLAY and DISPLAY and
// leaves QT_QPA_PLATFORM unset).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "tests/app/DesktopSession.h"

namespace mvaddr::desktop {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1024;  // weston's headless output
constexpr int kScreenHeight = 768;

// The shared libraries mapped into the process.
std::string MapsOf(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str();
}

bool Loaded(pid_t pid, const std::string& library) {
    return MapsOf(pid).find(library) != std::string::npos;
}

TEST(ToolOnWayland, RunsAsAnX11ProgramThroughXWayland) {
    ChildProcess tool({MVADDR_TOOL});
    ASSERT_TRUE(Eventually([&] { return ToolWindowOf(tool.Pid()).has_value(); }))
        << "no X window of the tool on " << std::getenv("DISPLAY");
    EXPECT_TRUE(Loaded(tool.Pid(), "libqxcb"));
    EXPECT_FALSE(Loaded(tool.Pid(), "libqwayland"));

    // Weston's X window manager may show the window at its own place first
    // and apply the tool's centred position a moment later.
    const auto centred = [&] {
        const std::optional<WindowInfo> window = ToolWindowOf(tool.Pid());
        return window && window->x == (kScreenWidth - kToolWindowWidth) / 2 &&
               window->y == (kScreenHeight - kToolWindowHeight) / 2;
    };
    EXPECT_TRUE(Eventually(centred));

    // A second start finds the first copy's window on the X server.
    ChildProcess second({MVADDR_TOOL});
    EXPECT_EQ(second.WaitExit(30s), std::optional<int>(0));
    EXPECT_FALSE(tool.WaitExit(0ms).has_value());
}

TEST(ToolOnWayland, KeepsThePlatformTheUserChose) {
    ChildProcess tool({"/usr/bin/env", "QT_QPA_PLATFORM=wayland", MVADDR_TOOL});
    EXPECT_TRUE(Eventually([&] { return Loaded(tool.Pid(), "libqwayland"); }));
    EXPECT_FALSE(Loaded(tool.Pid(), "libqxcb"));
    EXPECT_FALSE(tool.WaitExit(0ms).has_value());
}

TEST(ToolOnWayland, WithoutAnXServerRunsAsAWaylandClient) {
    ChildProcess tool({"/usr/bin/env", "-u", "DISPLAY", MVADDR_TOOL});
    EXPECT_TRUE(Eventually([&] { return Loaded(tool.Pid(), "libqwayland"); }));
    EXPECT_FALSE(tool.WaitExit(500ms).has_value());
}

}  // namespace
}  // namespace mvaddr::desktop
