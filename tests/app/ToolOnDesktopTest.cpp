// The real program on a real X server with a window manager, a tray host and
// a compositor (the test runs inside tests/support/with-desktop.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "FakeVideoServer.h"
#include "tests/app/ToolProcessTest.h"

namespace mvaddr::desktop {
namespace {

using namespace std::chrono_literals;

// Used with integer division to predict the centred position, so an odd leftover pixel goes to the
// right and bottom.
constexpr int kScreenWidth = 1024;  // the desktop's Xvfb screen
constexpr int kScreenHeight = 768;

// Each test starts a fresh tool process against the fake server and waits for both its window and
// its tray icon.
class ToolOnDesktop : public ToolProcessTest {
  protected:
    void SetUp() override {
        // The server must already accept connections before its endpoint is handed to the tool on
        // the command line.
        ASSERT_TRUE(server_.IsListening());
        ASSERT_NO_FATAL_FAILURE(startTool({"--endpoint", server_.Endpoint()}, true));
    }
    // The tool ends before the server it asks.
    void TearDown() override { tool_.reset(); }

    // The address box's text, copied out through the clipboard.
    std::string addressBoxText() const {
        // The click focuses the address box, ctrl+a ctrl+c copy its whole text, and the pause
        // gives the tool time to take clipboard ownership before xclip reads it.
        clickInWindow(60, 147);
        Shell("xdotool key ctrl+a ctrl+c");
        std::this_thread::sleep_for(200ms);
        return clipboardText();
    }

    std::string clipboardText() const { return Shell("xclip -o -selection clipboard").output; }

    // The video-address interface the tool asks.
    testing::FakeVideoServer server_;
};

TEST_F(ToolOnDesktop, StartsCentredWithItsIconAndTheMenuOnARightClick) {
    EXPECT_EQ(window_.x, (kScreenWidth - kToolWindowWidth) / 2);
    EXPECT_EQ(window_.y, (kScreenHeight - kToolWindowHeight) / 2);
    EXPECT_EQ(addressBoxText(), "http://v.yinyuetai.com/video/649454");
    // Screenshots go to MVADDR_SCREENSHOT_DIR for inspection and are not compared.
    SaveScreenshot(std::string(MVADDR_SCREENSHOT_DIR) + "/window.png");

    // Button 3 is a right click. After Escape closes the menu, WaitExit(0ms) returning no value
    // shows the tool is still running.
    clickIcon(3);
    ASSERT_TRUE(Eventually([this] { return menuOpen(); }));
    SaveScreenshot(std::string(MVADDR_SCREENSHOT_DIR) + "/tray-menu.png");
    Shell("xdotool key Escape");
    EXPECT_TRUE(Eventually([this] { return !menuOpen(); }));
    EXPECT_FALSE(tool_->WaitExit(0ms).has_value());
}

TEST_F(ToolOnDesktop, RunsInTheFolderOfItsExecutable) {
    namespace fs = std::filesystem;
    // This precondition makes the next check meaningful, because the tool could otherwise just
    // inherit the test's working directory.
    ASSERT_NE(fs::current_path(), fs::canonical(fs::path(MVADDR_TOOL).parent_path()));
    // /proc/<pid>/cwd is a symlink to the process's current directory.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(tool_->Pid()) + "/cwd"),
              fs::canonical(fs::path(MVADDR_TOOL).parent_path()));
}

TEST_F(ToolOnDesktop, AParseOfTheSampleLeavesAnAddressToCopyFromItsPicture) {
    clickInWindow(304 + 35, 175 + 16);  // "开始解析"
    ASSERT_TRUE(Eventually([this] { return server_.Requests().size() == 1; }));
    // The request must carry the sample's video number followed by an "_" parameter.
    EXPECT_NE(server_.Requests()[0].Target().find("videoId=649454&_="), std::string::npos);
    // Until the answer is in, a click on the picture does nothing.
    const std::string expected = server_.Url("/media/649454/hc.flv");
    // The click is repeated until the clipboard holds the expected address, because clicks made
    // before the answer arrives copy nothing.
    EXPECT_TRUE(Eventually([&] {
        clickInWindow(55 + 41 + 15, 223 + 39 + 15);  // "标清结果"
        return clipboardText() == expected;
    })) << clipboardText();
    SaveScreenshot(std::string(MVADDR_SCREENSHOT_DIR) + "/parsed.png");
}

TEST_F(ToolOnDesktop, ADoubleClickOnTheIconHidesAndShowsTheWindow) {
    // A double click toggles the window. Eventually waits because the window manager unmaps and
    // maps the window asynchronously.
    clickIcon(1, 2);
    ASSERT_TRUE(Eventually([this] { return !mainWindow(); }));
    clickIcon(1, 2);
    ASSERT_TRUE(Eventually([this] { return mainWindow().has_value(); }));
    EXPECT_EQ(mainWindow()->x, window_.x);
    EXPECT_EQ(mainWindow()->y, window_.y);
}

TEST_F(ToolOnDesktop, ThePinButtonKeepsTheWindowAboveInPlace) {
    // The window counts as pinned while _NET_WM_STATE_ABOVE is among its window-manager states.
    const auto above = [this] {
        return NetWmStateOf(window_.id).find("_NET_WM_STATE_ABOVE") != std::string::npos;
    };
    EXPECT_FALSE(above());
    clickInWindow(367 + 12, 13 + 12);
    ASSERT_TRUE(Eventually(above));
    std::optional<WindowInfo> pinned = mainWindow();
    ASSERT_TRUE(pinned);
    // The same id and position show that pinning keeps the existing window in place instead of
    // recreating or moving it.
    EXPECT_EQ(pinned->id, window_.id);
    EXPECT_EQ(pinned->x, window_.x);
    EXPECT_EQ(pinned->y, window_.y);

    clickInWindow(367 + 12, 13 + 12);
    ASSERT_TRUE(Eventually([&] { return !above(); }));
    EXPECT_EQ(mainWindow()->x, window_.x);
    EXPECT_EQ(mainWindow()->y, window_.y);
}

TEST_F(ToolOnDesktop, DraggingTheSurfaceMovesTheWindow) {
    // The drag moves in two steps of (30, 20) with pauses, so the tool sees intermediate motion
    // events and should follow the pointer by (60, 40) in total.
    const int fromX = window_.x + 100;
    const int fromY = window_.y + 60;
    Shell("xdotool mousemove " + std::to_string(fromX) + " " + std::to_string(fromY) +
          " mousedown 1 sleep 0.2 mousemove " + std::to_string(fromX + 30) + " " +
          std::to_string(fromY + 20) + " sleep 0.2 mousemove " + std::to_string(fromX + 60) + " " +
          std::to_string(fromY + 40) + " sleep 0.2 mouseup 1");
    ASSERT_TRUE(Eventually([this] {
        const std::optional<WindowInfo> moved = mainWindow();
        return moved && moved->x == window_.x + 60 && moved->y == window_.y + 40;
    })) << mainWindow()->x
        << "," << mainWindow()->y;
}

TEST_F(ToolOnDesktop, CloseHidesToTheTrayAndQuitEndsWithExitCodeZero) {
    // The close button only hides the window: after 300 ms the process is still running and its
    // tray icon is still present.
    clickInWindow(392 + 12, 13 + 12);
    ASSERT_TRUE(Eventually([this] { return !mainWindow(); }));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(tool_->WaitExit(0ms).has_value());
    EXPECT_TRUE(TrayIconOf(tool_->Pid()).has_value());

    clickIcon(3);
    ASSERT_TRUE(Eventually([this] { return menuOpen(); }));
    // Up from no choice picks the last entry, "退出软件".
    Shell("xdotool key Up Return");
    EXPECT_EQ(tool_->WaitExit(10s), std::optional<int>(0));
    // After exit, the tray panel must no longer list the tool's icon.
    const std::string panelTree = TrayPanelTrees();
    EXPECT_EQ(panelTree.find("mvaddr"), std::string::npos) << panelTree;
}

TEST_F(ToolOnDesktop, ClosingTheWindowThroughTheWindowManagerEndsWithExitCodeZero) {
    // Unlike the close button, a close request from the window manager ends the program.
    Shell("wmctrl -i -c " + std::to_string(window_.id));
    EXPECT_EQ(tool_->WaitExit(10s), std::optional<int>(0));
}

TEST_F(ToolOnDesktop, ASecondStartEndsSilentlyAndBringsTheFirstCopysWindowBack) {
    const struct {
        const char* how;
        std::function<void()> putAway;
    } cases[] = {
        {"minimised", [this] { Shell("xdotool windowminimize " + std::to_string(window_.id)); }},
        {"hidden to the tray", [this] { clickInWindow(392 + 12, 13 + 12); }},
    };
    for (const auto& c : cases) {
        c.putAway();
        ASSERT_TRUE(Eventually([this] { return !mainWindow(); })) << c.how;
        // A second copy started without arguments must exit with code 0 and make the first copy's
        // window visible and active again.
        ChildProcess second({MVADDR_TOOL});
        EXPECT_EQ(second.WaitExit(30s), std::optional<int>(0)) << c.how;
        EXPECT_TRUE(Eventually([this] { return mainWindow().has_value(); })) << c.how;
        EXPECT_TRUE(Eventually([this] { return ActiveWindow() == window_.id; })) << c.how;
        // Bringing the window back must not leave it pinned above other windows.
        EXPECT_EQ(NetWmStateOf(window_.id).find("_NET_WM_STATE_ABOVE"), std::string::npos);
        EXPECT_EQ(mainWindow()->x, window_.x) << c.how;
    }
    const std::string panelTree = TrayPanelTrees();
    std::size_t icons = 0;
    // Counts the tray panel entries keyed "mvaddr"; exactly one means neither the second start nor
    // the restore added an icon.
    for (auto at = panelTree.find("\"mvaddr\":"); at != std::string::npos;
         at = panelTree.find("\"mvaddr\":", at + 1)) {
        ++icons;
    }
    EXPECT_EQ(icons, 1u) << panelTree;
    EXPECT_FALSE(tool_->WaitExit(0ms).has_value());
}

TEST_F(ToolOnDesktop, TheAddressBoxRefusesSpacesDoubleByteCharactersAndItsMenu) {
    const std::string sample = addressBoxText();
    clickInWindow(300, 147);
    Shell("xdotool key End");
    // Typing 'a b' must leave only "ab", because the space is refused; the '中' typed next must add
    // nothing.
    Shell("xdotool type --delay 30 'a b'");
    Shell("xdotool type --delay 30 '中'");
    // xdotool maps the character onto a spare key for a moment; let the
    // program take in the keymap changes before the next keys.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(addressBoxText(), sample + "ab");

    // A middle-button paste of a selection holding a space inserts nothing.
    ChildProcess selection({"/bin/sh", "-c", "printf 'x y' | xclip -quiet -selection primary"});
    std::this_thread::sleep_for(300ms);
    clickInWindow(300, 147, 2);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(addressBoxText(), sample + "ab");

    // A right click in the box must not open any popup of the tool, such as the box's context
    // menu.
    clickInWindow(300, 147, 3);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(menuOpen());
}

}  // namespace
}  // namespace mvaddr::desktop
