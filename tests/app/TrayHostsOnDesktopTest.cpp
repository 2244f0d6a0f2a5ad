// The real program on three desktops: one with a StatusNotifier host on its
// session bus (the test runs inside with-desktop.sh --status-notifier
// sni_watcher, with the trayer panel running too), one with only the trayer
// panel (XEmbed), and one with no tray at all (with-desktop.sh --no-tray).
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <thread>

#include "tests/app/ToolProcessTest.h"

namespace mvaddr::desktop {
namespace {

using namespace std::chrono_literals;

// Fixture shared by the desktops: SetUp starts the real tool with false as startTool's second
// argument, and the helpers read the main window's X11 state through xprop so tests can tell
// withdrawn, minimised and shown apart.
class TrayHostDesktop : public ToolProcessTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTool({}, false)); }

    // Presses the close control by clicking a fixed point of the window; if the control moves in
    // the form, these coordinates must move with it, or the tests expecting a hide or a minimise
    // fail.
    void clickClose() const { clickInWindow(392 + 12, 13 + 12); }

    std::string netWmState() const { return NetWmStateOf(window_.id); }

    // The window's WM_STATE: "Normal", "Iconic", or "withdrawn" without one.
    std::string wmState() const {
        // xprop prints "WM_STATE:  not found." for a window without the property, which StateIn
        // maps to "withdrawn".
        return StateIn(Shell("xprop -id " + std::to_string(window_.id) + " WM_STATE").output);
    }

    // The next WM_STATE that `xprop -spy` reports; "" when none comes.
    static std::string nextWmState(ChildProcess& spy) {
        // ReadLine gives no value after 5 s without output, which ends the loop; lines without
        // "window state: " are skipped, so the property's other lines do not count as a change.
        while (const std::optional<std::string> line = spy.ReadLine(5s)) {
            const std::string state = StateIn(*line);
            if (!state.empty()) {
                return state;
            }
        }
        return "";
    }

    // Takes the text after "window state: " up to the line end, so "\t\twindow state:
    // Iconic\n\t\ticon window: 0x0" gives "Iconic". With no newline after the label, find yields
    // npos and substr keeps the rest; output with neither the label nor the not-found message
    // gives "".
    static std::string StateIn(const std::string& xprop) {
        if (xprop.find("WM_STATE:  not found.") != std::string::npos) {
            return "withdrawn";
        }
        const std::string label = "window state: ";
        const auto at = xprop.find(label);
        return at == std::string::npos
                   ? ""
                   : xprop.substr(at + label.size(), xprop.find('\n', at) - at - label.size());
    }
};

// The bus names of the items the watcher lists ("UNIQUE-NAME/PATH").
std::vector<std::string> RegisteredItemOwners() {
    // When no watcher owns the name the reply holds no match, so the list comes back empty, which
    // XEmbedTray's test relies on.
    const std::string reply =
        Shell(
            "dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher "
            "/StatusNotifierWatcher org.freedesktop.DBus.Properties.Get "
            "string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems")
            .output;
    std::vector<std::string> owners;
    // Captures the part before "/StatusNotifierItem": string ":1.42/StatusNotifierItem" yields
    // ":1.42". Items registered under another object path, or with a slash in the name, are not
    // matched.
    const std::regex item("string \"([^\"/]+)/StatusNotifierItem\"");
    for (auto at = std::sregex_iterator(reply.begin(), reply.end(), item);
         at != std::sregex_iterator(); ++at) {
        owners.push_back((*at)[1]);
    }
    return owners;
}

pid_t ProcessOfBusName(const std::string& name) {
    const std::string reply =
        Shell(
            "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.GetConnectionUnixProcessID string:" +
            name)
            .output;
    const auto at = reply.find("uint32 ");
    // Skips the seven characters of "uint32 " and parses the number after it, so "uint32 4242"
    // gives 4242; a failed call without that text gives 0.
    return at == std::string::npos ? 0 : std::atoi(reply.c_str() + at + 7);
}

class StatusNotifierTray : public TrayHostDesktop {
  protected:
    void SetUp() override {
        TrayHostDesktop::SetUp();
        // The item registers some time after startup, so SetUp polls until one whose bus name
        // belongs to the tool's process appears, then keeps that name for call().
        ASSERT_TRUE(Eventually([this] { return itemOfTool().has_value(); }));
        item_ = *itemOfTool();
    }

    std::optional<std::string> itemOfTool() const {
        for (const std::string& owner : RegisteredItemOwners()) {
            if (ProcessOfBusName(owner) == tool_->Pid()) {
                return owner;
            }
        }
        return std::nullopt;
    }

    // Calls one method of the tool's item the way a host does.
    std::string call(const std::string& method) const {
        // Only builds the command line; the caller runs it through Shell, and joining two with &&
        // sends them back to back. The two int32 arguments are the x and y that the
        // StatusNotifierItem methods take.
        return "dbus-send --session --type=method_call --dest=" + item_ +
               " /StatusNotifierItem org.kde.StatusNotifierItem." + method + " int32:0 int32:0";
    }

    std::string item_;  // the unique bus name the item registered with
};

TEST_F(StatusNotifierTray, TheIconGoesOnTheBusAndNotIntoTheTrayPanel) {
    ASSERT_FALSE(TrayPanelTrees().empty());  // the XEmbed panel runs too
    // Gives the tool time to dock into the XEmbed panel if it were going to, before checking that
    // it did not.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(TrayIconOf(tool_->Pid()).has_value()) << TrayPanelTrees();
    EXPECT_EQ(RegisteredItemOwners().size(), 1u);
}

TEST_F(StatusNotifierTray, EachActivationTogglesTheWindowAndSecondaryActivationDoesNothing) {
    clickClose();
    ASSERT_TRUE(Eventually([this] { return !mainWindow(); }));

    // SecondaryActivate must leave the hidden window hidden; the pause lets a wrongly shown window
    // appear before the check.
    Shell(call("SecondaryActivate"));
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(mainWindow().has_value());

    Shell(call("Activate"));
    ASSERT_TRUE(Eventually([this] { return mainWindow().has_value(); }));
    // The window returns where it was before close, not at another position.
    EXPECT_EQ(mainWindow()->x, window_.x);
    EXPECT_EQ(mainWindow()->y, window_.y);
    Shell(call("Activate"));
    ASSERT_TRUE(Eventually([this] { return !mainWindow(); }));

    // Two quick activations (a double click on such a host) show the window
    // and hide it again; xprop reports each change of its WM_STATE.
    ASSERT_TRUE(Eventually([this] { return wmState() == "withdrawn"; }));
    ChildProcess spy({"/usr/bin/xprop", "-spy", "-id", std::to_string(window_.id), "WM_STATE"});
    // xprop -spy prints the current value first, so this reads the withdrawn state before any
    // activation is sent.
    ASSERT_EQ(nextWmState(spy), "withdrawn");
    Shell(call("Activate") + " && " + call("Activate"));
    EXPECT_EQ(nextWmState(spy), "Normal");
    EXPECT_EQ(nextWmState(spy), "withdrawn");
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(mainWindow().has_value());
    // WaitExit(0ms) only checks that the tool still runs after the hide.
    EXPECT_FALSE(tool_->WaitExit(0ms).has_value());
}

TEST_F(StatusNotifierTray, TheHostsContextMenuRequestPopsUpTheMenu) {
    Shell(call("ContextMenu"));
    ASSERT_TRUE(Eventually([this] { return menuOpen(); }));
    Shell("xdotool key Escape");
    EXPECT_TRUE(Eventually([this] { return !menuOpen(); }));
    EXPECT_TRUE(mainWindow().has_value());

    // Up from no choice picks the last entry, "退出软件".
    Shell(call("ContextMenu"));
    ASSERT_TRUE(Eventually([this] { return menuOpen(); }));
    Shell("xdotool key Up Return");
    // Choosing that entry ends the tool with exit code 0, and its item then leaves the watcher's
    // list.
    EXPECT_EQ(tool_->WaitExit(10s), std::optional<int>(0));
    EXPECT_TRUE(Eventually([] { return RegisteredItemOwners().empty(); }));
}

class XEmbedTray : public TrayHostDesktop {
  protected:
    // Replaces the base SetUp instead of calling it, passing true to startTool; this fixture's
    // test then works through the icon in the trayer panel.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTool({}, true)); }
};

TEST_F(XEmbedTray, ASingleClickChangesNothingAndADoubleClickTogglesTheWindow) {
    // The desktop's session bus has no StatusNotifier watcher.
    EXPECT_TRUE(RegisteredItemOwners().empty());
    // First pass: the window is shown, a single click leaves it shown and the double click,
    // clickIcon(1, 2), hides it; the second pass starts hidden and the double click shows it
    // again.
    for (const bool visible : {true, false}) {
        clickIcon(1);
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(mainWindow().has_value(), visible);
        clickIcon(1, 2);
        EXPECT_TRUE(Eventually([&] { return mainWindow().has_value() != visible; }));
    }
}

class NoTray : public TrayHostDesktop {};

TEST_F(NoTray, CloseMinimisesTheWindowAndItComesBack) {
    EXPECT_TRUE(TrayPanelTrees().empty());
    // xdotool search exits with 1 when no window matches, confirming no panel window exists.
    EXPECT_EQ(Shell("xdotool search --classname '^panel$'").exitCode, 1);
    const struct {
        const char* how;
        std::function<void()> bringBack;
    } cases[] = {
        {"activated by the window manager",
         [this] { Shell("wmctrl -i -a " + std::to_string(window_.id)); }},
        {"a second start",
         [] { EXPECT_EQ(ChildProcess({MVADDR_TOOL}).WaitExit(30s), std::optional<int>(0)); }},
    };
    // Without a tray, close must minimise (Iconic and _NET_WM_STATE_HIDDEN) rather than withdraw,
    // and the tool keeps running; both cases run in turn on the same process.
    for (const auto& c : cases) {
        clickClose();
        ASSERT_TRUE(Eventually([this] { return !mainWindow(); })) << c.how;
        ASSERT_TRUE(Eventually([this] { return wmState() == "Iconic"; })) << wmState();
        EXPECT_NE(netWmState().find("_NET_WM_STATE_HIDDEN"), std::string::npos) << netWmState();
        EXPECT_FALSE(tool_->WaitExit(300ms).has_value());

        // For the second start, that process must exit 0 by itself while the running tool's window
        // comes back.
        c.bringBack();
        EXPECT_TRUE(Eventually([this] { return mainWindow().has_value(); })) << c.how;
        EXPECT_EQ(wmState(), "Normal") << c.how;
        EXPECT_EQ(mainWindow()->x, window_.x) << c.how;
    }
}

TEST_F(NoTray, ClosingTheMinimisedWindowThroughTheWindowManagerEndsWithExitCodeZero) {
    clickClose();
    ASSERT_TRUE(Eventually([this] { return wmState() == "Iconic"; })) << wmState();
    // wmctrl -c asks the window manager to close the window; for the minimised window this ends
    // the tool with code 0.
    Shell("wmctrl -i -c " + std::to_string(window_.id));
    EXPECT_EQ(tool_->WaitExit(10s), std::optional<int>(0));
}

}  // namespace
}  // namespace mvaddr::desktop
