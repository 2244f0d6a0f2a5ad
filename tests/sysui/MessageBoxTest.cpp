/*
 * Tests OwnedMessageBox by showing it on the test thread while a second thread finds the box by
 * title and presses keys in it. Each case checks the returned button code, and that a box window
 * appeared. Another case checks that an owner given to the box ends up in the box's
 * WM_TRANSIENT_FOR property. With no reachable display, the call gives -1.
 */
#include "sysui/OwnedMessageBox.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <future>

#include "DesktopHelpers.h"

namespace mvaddr {
namespace {

using namespace std::chrono_literals;

// Shows the box on this thread while another thread presses `keys` in the
// window titled `title` (UTF-8); gives the box's result and the box window.
std::pair<int, WindowId> ShowAndPress(const std::function<int()>& show, const std::string& title,
                                      const std::string& keys) {
    // Started before show() because show() blocks until a key closes the box. The reference
    // captures stay valid because presser.get() is called before returning.
    auto presser =
        std::async(std::launch::async, [&] { return test::PressKeysInWindow(title, keys); });
    const int result = show();
    return {result, presser.get()};
}

TEST(OwnedMessageBoxTest, GivesThePressedButton) {
    struct Case {
        int style;
        std::string keys;
        int result;
    };
    const Case cases[] = {
        {0x00, "key Return", 0},      {0x30, "key Escape", 0},  // OK
        {0x11, "key Escape", 1},                                // OK Cancel
        {0x22, test::AltKey('a'), 2}, {0x22, test::AltKey('r'), 3}, {0x22, test::AltKey('i'), 4},
        {0x23, test::AltKey('n'), 6}, {0x33, "key Escape", 1},  // Yes No Cancel
        {0x04, test::AltKey('y'), 5}, {0x05, "key Return", 3},  // Retry Cancel
    };
    for (const Case& c : cases) {
        // Each title is unique to its case, so the presser cannot find a box left from an earlier
        // case.
        const std::string title = "Box " + std::to_string(&c - cases);
        const auto [result, box] = ShowAndPress(
            [&] { return OwnedMessageBox(Text("Message"), c.style, Text(title), WindowId{0}); },
            title, c.keys);
        EXPECT_NE(box, 0) << title;
        EXPECT_EQ(result, c.result) << title;
    }
}

TEST(OwnedMessageBoxTest, DefaultsToTheFriendlyReminderTitle) {
    // Title "友情提醒"; the calling process has no window, so after the
    // default owner search the box has no owner.
    const auto [result, box] =
        ShowAndPress([] { return OwnedMessageBox(); },
                     "\xE5\x8F\x8B\xE6\x83\x85\xE6\x8F\x90\xE9\x86\x92", "key Return");
    EXPECT_NE(box, 0);
    EXPECT_EQ(result, 0);
}

TEST(OwnedMessageBoxTest, IsTransientForItsOwner) {
    auto owner = test::OpenWindows({{"Box owner", "OwnerClass", "shown"}});
    std::string transientFor;
    // WM_TRANSIENT_FOR is read before the key is pressed, while the box still exists.
    auto presser = std::async(std::launch::async, [&] {
        if (const WindowId box = test::WaitForVisibleWindow("Owned box"); box != 0) {
            transientFor = test::PropertyText(box, "WM_TRANSIENT_FOR");
        }
        test::PressKeysInWindow("Owned box", "key Return");
    });
    EXPECT_EQ(OwnedMessageBox(Text("Owned"), 0, Text("Owned box"), owner.windows[0]), 0);
    presser.get();
    char ownerHex[32];
    // Formatted as lowercase hex with a 0x prefix so that the owner id can be found in the
    // property text.
    std::snprintf(ownerHex, sizeof ownerHex, "0x%llx",
                  static_cast<unsigned long long>(owner.windows[0]));
    EXPECT_NE(transientFor.find(ownerHex), std::string::npos) << transientFor;
}

TEST(OwnedMessageBoxTest, CannotBeShownWithoutADisplay) {
    const std::string display = getenv("DISPLAY");
    // Points DISPLAY at a display number that the test expects no server to be serving, so the box
    // cannot open. DISPLAY is restored afterwards.
    setenv("DISPLAY", ":65000", 1);
    EXPECT_EQ(OwnedMessageBox(Text("Nowhere"), 0, Text("Nowhere"), WindowId{0}), -1);
    setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
}  // namespace mvaddr
