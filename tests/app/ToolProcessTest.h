#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/DesktopSession.h"

namespace mvaddr::desktop {

// A test that drives the real tool (MVADDR_TOOL) on the test's desktop.
class ToolProcessTest : public ::testing::Test {
  protected:
    // Starts the tool with `arguments` and waits for its main window, and for
    // its icon in the tray panel when `withTrayIcon`.
    void startTool(const std::vector<std::string>& arguments, bool withTrayIcon) {
        std::vector<std::string> commandLine{MVADDR_TOOL};
        commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
        tool_ = std::make_unique<ChildProcess>(commandLine);
        ASSERT_GT(tool_->Pid(), 0);
        ASSERT_TRUE(Eventually([this] { return mainWindow().has_value(); }));
        window_ = *mainWindow();
        if (withTrayIcon) {
            ASSERT_TRUE(Eventually([this] { return TrayIconOf(tool_->Pid()).has_value(); }));
            icon_ = *TrayIconOf(tool_->Pid());
        }
    }

    std::optional<WindowInfo> mainWindow() const { return ToolWindowOf(tool_->Pid()); }

    // A click at a point of the main window, in window coordinates.
    void clickInWindow(int x, int y, int button = 1) const {
        Shell("xdotool mousemove " + std::to_string(window_.x + x) + " " +
              std::to_string(window_.y + y) + " click " + std::to_string(button));
    }

    // Clicks on the tray icon, `times` in quick succession.
    void clickIcon(int button, int times = 1) const {
        Shell("xdotool mousemove --window " + std::to_string(icon_.id) + " 11 15 click --repeat " +
              std::to_string(times) + " --delay 80 " + std::to_string(button));
    }

    bool menuOpen() const { return PopupOf(tool_->Pid()).has_value(); }

    std::unique_ptr<ChildProcess> tool_;
    WindowInfo window_;
    WindowInfo icon_;  // once startTool waited for it
};

}  // namespace mvaddr::desktop
