// The tray icon's clicks and the close button, by what shows the icon: a tray
// panel (XEmbed), a StatusNotifier host, or no tray at all.
#include "app/TrayCommands.h"
#include "app/TrayIcon.h"
#include "app/WindowCommands.h"
#include "tests/app/ToolFixture.h"

namespace mvaddr {
namespace {

using TrayHostsTest = ToolFixture;

class StatusNotifierTrayTest : public ToolFixture {
  protected:
    // A fixture's constructor runs before its SetUp, so the tool is built with a StatusNotifier
    // host already on the desktop.
    StatusNotifierTrayTest() { trayOnDesktop = TrayHost::StatusNotifier; }
};

TEST(TrayActionTest, AClickTogglesTheWindowOnlyOnAStatusNotifierHost) {
    constexpr auto kNothing = TrayAction::Nothing;
    constexpr auto kToggle = TrayAction::ToggleWindow;
    constexpr auto kMenu = TrayAction::PopUpMenu;
    const struct {
        TrayHost host;
        TrayAction click, doubleClick, contextClick, other;
    } cases[] = {
        {TrayHost::XEmbed, kNothing, kToggle, kMenu, kNothing},
        {TrayHost::StatusNotifier, kToggle, kToggle, kMenu, kNothing},
        {TrayHost::None, kNothing, kToggle, kMenu, kNothing},
    };
    for (const auto& c : cases) {
        // The host is streamed as an int so a failure names the row.
        const int host = static_cast<int>(c.host);
        EXPECT_EQ(TrayActionFor(c.host, TrayIcon::kClick), c.click) << host;
        EXPECT_EQ(TrayActionFor(c.host, TrayIcon::kDoubleClick), c.doubleClick) << host;
        EXPECT_EQ(TrayActionFor(c.host, TrayIcon::kContextClick), c.contextClick) << host;
        // Each of these other event codes, negative and large ones included, maps to Nothing on
        // every host.
        for (const int other : {0, 4, 99, -1}) {
            EXPECT_EQ(TrayActionFor(c.host, other), c.other) << host << " " << other;
        }
    }
}

TEST_F(StatusNotifierTrayTest, EachActivationTogglesTheWindow) {
    ASSERT_EQ(window().trayIcon()->kind(), TrayHost::StatusNotifier);
    FormWindow& form = window().window();
    Click(window().closeButton());
    EXPECT_FALSE(form.isVisible());
    // Three kClick events in a row show, hide and show the window, the single click toggling as
    // TrayActionFor gives for this host.
    for (const bool visible : {true, false, true}) {
        OnTrayIconEvent(TrayIcon::kClick);
        EXPECT_EQ(form.isVisible(), visible);
    }
    OnTrayIconEvent(TrayIcon::kContextClick);
    EXPECT_TRUE(TrayMenu().isOpen());
    TrayMenu().close();
    EXPECT_TRUE(form.isVisible());
    // An empty endCodes means nothing asked the tool to end.
    EXPECT_TRUE(endCodes.empty());
}

TEST_F(TrayHostsTest, WithoutATrayCloseMinimisesTheWindowInsteadOfHidingIt) {
    TrayIcon& icon = *window().trayIcon();
    FormWindow& form = window().window();
    // Qt's offscreen platform has no tray and no D-Bus tray.
    EXPECT_EQ(icon.kind(), TrayHost::XEmbed);
    // The icon's kind stays XEmbed while currentHost reports None, and the close button follows
    // currentHost.
    EXPECT_EQ(icon.currentHost(), TrayHost::None);

    Click(window().closeButton());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isMinimized());
    EXPECT_TRUE(endCodes.empty());

    BringMainWindowToFront();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());

    // Once a tray shows the icon, close hides the window again.
    trayOnDesktop = TrayHost::XEmbed;
    Click(window().closeButton());
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace mvaddr
