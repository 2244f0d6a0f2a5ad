// The real program on a real X server with a window manager and a tray host
// (the test runs inside tests/support/with-desktop.sh): the window manager
// and the taskbar see one X window for the tool's whole life.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "tests/app/ToolProcessTest.h"

namespace mvaddr::desktop {
namespace {

using namespace std::chrono_literals;

class OneWindow : public ToolProcessTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTool({}, true)); }

    // The tool's windows of the main window's size, shown or not.
    std::vector<unsigned long> mainWindowIds() const {
        std::vector<unsigned long> ids;
        for (const WindowInfo& window : WindowsOf(tool_->Pid())) {
            if (window.width == kToolWindowWidth && window.height == kToolWindowHeight) {
                ids.push_back(window.id);
            }
        }
        return ids;
    }

    bool above() const {
        return NetWmStateOf(window_.id).find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }

    void clickPinButton() const { clickInWindow(367 + 12, 13 + 12); }
    void clickCloseButton() const { clickInWindow(392 + 12, 13 + 12); }
    void doubleClickIcon() const { clickIcon(1, 2); }
    // A right-click that comes while the desktop still settles the hide
    // just before it can go unanswered (seen under load: the same click a
    // moment later opens the menu). What is tested here is the pinned state,
    // so the menu is asked for again.
    bool openTrayMenu() const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            clickIcon(3);
            if (Eventually([this] { return menuOpen(); }, 3s)) {
                return true;
            }
        }
        return false;
    }
    // "置顶窗口" from the tray menu: three up from no choice.
    void pinFromTrayMenu() const {
        ASSERT_TRUE(openTrayMenu());
        Shell("xdotool key Up Up Up Return");
        ASSERT_TRUE(Eventually([this] { return !menuOpen(); }));
    }

    void hide(const std::function<void()>& how) const {
        how();
        ASSERT_TRUE(Eventually([this] { return !mainWindow(); }));
    }
    void show(const std::function<void()>& how) const {
        how();
        ASSERT_TRUE(Eventually([this] { return mainWindow().has_value(); }));
    }
    void startSecondCopy() const {
        ChildProcess second({MVADDR_TOOL});
        EXPECT_EQ(second.WaitExit(30s), std::optional<int>(0));
    }

    // The same X window shows, and the tool has made no other of its size.
    void expectTheFirstWindow(const char* after) const {
        const std::optional<WindowInfo> shown = mainWindow();
        ASSERT_TRUE(shown) << after;
        EXPECT_EQ(shown->id, window_.id) << after;
        EXPECT_EQ(mainWindowIds(), std::vector<unsigned long>{window_.id}) << after;
    }
};

TEST_F(OneWindow, PinningTwiceThenHidingAndShowingKeepsTheWindow) {
    clickPinButton();
    ASSERT_TRUE(Eventually([this] { return above(); }));
    clickPinButton();
    ASSERT_TRUE(Eventually([this] { return !above(); }));
    expectTheFirstWindow("pin, unpin");

    const struct {
        const char* how;
        std::function<void()> hide;
        std::function<void()> show;
    } rounds[] = {
        {"close button, icon", [this] { clickCloseButton(); }, [this] { doubleClickIcon(); }},
        {"icon, icon", [this] { doubleClickIcon(); }, [this] { doubleClickIcon(); }},
        {"close button, second start", [this] { clickCloseButton(); },
         [this] { startSecondCopy(); }},
    };
    for (const auto& round : rounds) {
        hide(round.hide);
        show(round.show);
        expectTheFirstWindow(round.how);
        EXPECT_FALSE(above()) << round.how;
        // Let the double-click time pass before the next round's clicks.
        std::this_thread::sleep_for(500ms);
    }
    EXPECT_FALSE(tool_->WaitExit(0ms).has_value());
}

TEST_F(OneWindow, APinnedWindowStaysAboveAcrossHidingAndShowing) {
    clickPinButton();
    ASSERT_TRUE(Eventually([this] { return above(); }));
    hide([this] { clickCloseButton(); });
    show([this] { doubleClickIcon(); });
    expectTheFirstWindow("pinned, hidden, shown");
    EXPECT_TRUE(Eventually([this] { return above(); }));

    // Unpinned and pinned again while hidden, from the tray menu.
    std::this_thread::sleep_for(500ms);
    hide([this] { doubleClickIcon(); });
    pinFromTrayMenu();
    std::this_thread::sleep_for(500ms);
    show([this] { doubleClickIcon(); });
    expectTheFirstWindow("unpinned while hidden");
    EXPECT_FALSE(above());

    std::this_thread::sleep_for(500ms);
    hide([this] { doubleClickIcon(); });
    pinFromTrayMenu();
    std::this_thread::sleep_for(500ms);
    show([this] { doubleClickIcon(); });
    expectTheFirstWindow("pinned while hidden");
    EXPECT_TRUE(Eventually([this] { return above(); }));
}

}  // namespace
}  // namespace mvaddr::desktop
