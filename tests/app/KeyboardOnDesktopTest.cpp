// The real program driven by real key presses (xdotool, through XTEST) on a
// desktop with an accessibility bus, read back as a screen reader reads it
// (AT-SPI). The test runs inside tests/support/with-desktop.sh
// --accessibility; the tests of a desktop without a tray run inside
// with-desktop.sh --no-tray.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AccessibilityBus.h"
#include "FakeVideoServer.h"
#include "tests/app/ToolProcessTest.h"

namespace mvaddr::desktop {
namespace {

using namespace std::chrono_literals;
using test::AccessibilityBus;
using test::AccessibleObject;

// Every accessibility-bus query in the fixture looks under this application name, both for the
// focused object and for the list of all objects.
constexpr char kApplication[] = "mvaddr";
// TypeAddress types this prefix and then a video number, so that the box holds a whole page
// address the tool accepts.
constexpr char kVideoPagePrefix[] = "http://v.yinyuetai.com/video/";

// A control as a screen reader announces it.
struct Announced {
    std::string role;
    std::string name;
};

// Only role and name take part in the match. Fields such as description or focusable are ignored,
// so a kTabOrder entry matches its control whatever else the control reports.
bool operator==(const Announced& announced, const AccessibleObject& object) {
    return announced.role == object.role && announced.name == object.name;
}

// Prints the same form focusedDescription builds (role, then the quoted name), so a failure
// message shows the expected control and the focused one side by side.
std::ostream& operator<<(std::ostream& out, const Announced& announced) {
    return out << announced.role << " \"" << announced.name << '"';
}

// The controls in the order Tab visits them, before any parse.
const std::vector<Announced> kTabOrder = {
    {"text", "视频页地址"},
    {"push button", "粘贴地址"},
    {"push button", "开始解析"},
    {"push button", "复制标清地址（无地址）"},
    {"push button", "复制高清地址（无地址）"},
    {"push button", "复制超清地址（无地址）"},
    {"link", "标清资源"},
    {"link", "高清资源"},
    {"link", "超清资源"},
    {"push button", "联系作者"},
    {"push button", "置顶窗口"},
    {"push button", "关闭到托盘"},
};

// Makes a small handler, registered for http addresses in the desktop's own
// XDG folders, that notes each address the desktop hands it.
std::string RegisterAddressHandler() {
    namespace fs = std::filesystem;
    // The script and the record it writes both go into the folder named by MVADDR_DESKTOP_TMP, so
    // each desktop run keeps its own record.
    const fs::path folder = std::getenv("MVADDR_DESKTOP_TMP");
    const fs::path opened = folder / "opened";
    const fs::path handler = folder / "open-handler.sh";
    // The script appends its first argument and a newline to the record. After two opens the file
    // holds two lines in the order they came, which is why the tests compare the whole text
    // against URLs that end in "\n".
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    // owner_all includes execute, so the desktop entry's Exec line can run the script directly.
    fs::permissions(handler, fs::perms::owner_all);
    const fs::path applications = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
    fs::create_directories(applications);
    // %u hands the one address over as the script's $1, and the MimeType line declares that the
    // entry can take the http scheme.
    std::ofstream(applications / "mvaddr-test-open.desktop")
        << "[Desktop Entry]\nType=Application\nName=Open\nExec=" << handler.string()
        << " %u\nMimeType=x-scheme-handler/http;\n";
    // Makes the entry the default http handler, so any http address the tool opens through the
    // desktop ends up in the record.
    Shell("xdg-mime default mvaddr-test-open.desktop x-scheme-handler/http");
    // The record does not exist until the first open, and until then FileText reads it as empty.
    return opened.string();
}

// A missing file leaves the stream failed, so the result is an empty string rather than an error.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Keyboard : public ToolProcessTest {
  protected:
    void SetUp() override {
        // The server must be listening before its endpoint is handed to the tool, because every
        // parse in these tests goes to server_ and is counted by requests().
        ASSERT_TRUE(server_.IsListening());
        ASSERT_NO_FATAL_FAILURE(startTool({"--endpoint", server_.Endpoint()}, true));
        // --sync waits until the window is really active, so the first key presses of a test reach
        // the tool and not another window.
        Shell("xdotool windowactivate --sync " + std::to_string(window_.id));
        // Every test starts with the focus in the address box (kTabOrder's first entry). Tab
        // counts and the Enter tests rely on this starting point.
        ASSERT_TRUE(Eventually([this] { return focusIs(kTabOrder.front()); }))
            << focusedDescription();
    }
    // The tool ends before the server it asks.
    void TearDown() override { tool_.reset(); }

    // Keys are separated by spaces and sent in order, with 80 ms between them. For example,
    // "ctrl+a BackSpace" is two presses.
    static void Key(const std::string& keys) { Shell("xdotool key --delay 80 " + keys); }

    // This is false when nothing in the application has the focus, so a lost focus never matches a
    // control.
    bool focusIs(const Announced& control) const {
        const std::optional<AccessibleObject> focused = bus_.focusedIn(kApplication);
        return focused && control == *focused;
    }

    std::string focusedDescription() const {
        const std::optional<AccessibleObject> focused = bus_.focusedIn(kApplication);
        return focused ? focused->role + " \"" + focused->name + '"' : "nothing focused";
    }

    // Tabs forward until the control has the focus (at most once round).
    void TabTo(const Announced& control) const {
        // The loop runs at most kTabOrder.size() + 1 times, that is 13 Tabs for the 12 controls,
        // and stops as soon as the control is focused. The 150 ms pause lets the focus change
        // reach the bus before the next check.
        for (std::size_t i = 0; i <= kTabOrder.size() && !focusIs(control); ++i) {
            Key("Tab");
            std::this_thread::sleep_for(150ms);
        }
        ASSERT_TRUE(Eventually([&] { return focusIs(control); })) << focusedDescription();
    }

    // Searches every object the bus lists for the application, not only the visible or focused
    // ones.
    bool showsObject(const Announced& control) const {
        for (const AccessibleObject& object : bus_.objectsOf(kApplication)) {
            if (control == object) {
                return true;
            }
        }
        return false;
    }

    // Matches by name alone and returns the first hit, whatever its role; the caller checks the
    // role separately.
    std::optional<AccessibleObject> objectNamed(const std::string& name) const {
        for (const AccessibleObject& object : bus_.objectsOf(kApplication)) {
            if (object.name == name) {
                return object;
            }
        }
        return std::nullopt;
    }

    // Reads the CLIPBOARD selection, which is where the tool's copy commands are expected to land.
    std::string clipboardText() const { return Shell("xclip -o -selection clipboard").output; }

    // The status line shows up on the bus as a label whose name is its text.
    bool statusIs(const std::string& text) const { return showsObject({"label", text}); }

    // This is a running total since the server started, so the tests compare it with cumulative
    // counts.
    std::size_t requests() const { return server_.Requests().size(); }

    // Puts a video page address into the address box by typing it over
    // whatever the box holds.
    void TypeAddress(const std::string& videoNumber) const {
        // Select-all followed by BackSpace empties the box, so the typed address replaces the old
        // text instead of being appended to it.
        Key("ctrl+a BackSpace");
        // Characters are typed 30 ms apart, and the whole address goes inside single quotes as one
        // argument.
        Shell(std::string("xdotool type --delay 30 '") + kVideoPagePrefix + videoNumber + "'");
    }

    testing::FakeVideoServer server_;
    AccessibilityBus& bus_ = TheBus();

  private:
    static AccessibilityBus& TheBus() {
        static AccessibilityBus bus;
        return bus;
    }
};

// The box starts with a page address, since SetUp types nothing. Each press must add exactly one
// request: 1 after Return, and 2 after KP_Enter.
TEST_F(Keyboard, EnterInTheAddressBoxStartsOneParseForEachPress) {
    const struct {
        const char* key;
        std::size_t requestsAfter;
    } presses[] = {{"Return", 1}, {"KP_Enter", 2}};
    for (const auto& press : presses) {
        Key(press.key);
        EXPECT_TRUE(Eventually([&] { return requests() == press.requestsAfter; }))
            << press.key << ": " << requests();
        EXPECT_TRUE(Eventually([this] { return statusIs("人品还不错诶！解析成功~"); }));
    }
    // The pause gives any extra parse time to arrive, so a key that started two parses would be
    // caught here.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(requests(), 2u);
    // Nothing was typed, yet the first request carries video number 649454, so the box's starting
    // address holds that number.
    EXPECT_NE(server_.Requests()[0].Target().find("videoId=649454&_="), std::string::npos);
}

TEST_F(Keyboard, TabAndShiftTabWalkTheControlsInReadingOrderAndRoundAgain) {
    for (std::size_t step = 1; step <= kTabOrder.size(); ++step) {
        Key("Tab");
        // After the n-th Tab the focus is on entry n % 12. The 12th Tab therefore wraps around to
        // index 0, the address box.
        const Announced& expected = kTabOrder[step % kTabOrder.size()];
        EXPECT_TRUE(Eventually([&] { return focusIs(expected); }))
            << "Tab " << step << ": expected " << expected << ", got " << focusedDescription();
    }
    for (std::size_t step = 1; step <= kTabOrder.size(); ++step) {
        Key("shift+Tab");
        // Backwards from the box: step 1 gives (12 - 1) % 12 = 11, the last control, and step 12
        // gives 0, the box again.
        const Announced& expected = kTabOrder[(kTabOrder.size() - step) % kTabOrder.size()];
        EXPECT_TRUE(Eventually([&] { return focusIs(expected); }))
            << "Shift+Tab " << step << ": expected " << expected << ", got "
            << focusedDescription();
    }
}

// The pixels of a part of the screen, as 8-bit RGB triples.
std::string ScreenPixels(int x, int y, int width, int height) {
    // Takes a picture of the root window, cropped to width×height at (x, y), and writes it as raw
    // 8-bit RGB to standard output. A 25×32 area gives 2400 bytes.
    return Shell("import -window root -crop " + std::to_string(width) + "x" +
                 std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y) +
                 " -depth 8 rgb:-")
        .output;
}

// Each rectangle covers one control's drawn area in window coordinates. Its pixels must change
// when the control gets the focus, and every changed pixel must lean green.
TEST_F(Keyboard, TheFocusedControlShowsItInTheWindowsGreenAndWhite) {
    const struct {
        Announced control;
        int left, top, width, height;  // in the window
    } cases[] = {
        {kTabOrder[1], 275, 175, 25, 32},  // paste
        {kTabOrder[2], 304, 175, 71, 32},  // 开始解析, a green face
        {kTabOrder[3], 96, 262, 30, 30},   // the standard picture
        {kTabOrder[6], 63, 231, 96, 32},   // the standard caption
        {kTabOrder[11], 392, 13, 25, 25},  // close
    };
    for (const auto& c : cases) {
        // Window coordinates become screen coordinates by adding the window's position, which was
        // recorded at startup.
        const int x = window_.x + c.left;
        const int y = window_.y + c.top;
        // The picture is taken before the control gets the focus. Each case tabs onward from
        // wherever the previous case left the focus.
        const std::string before = ScreenPixels(x, y, c.width, c.height);
        ASSERT_NO_FATAL_FAILURE(TabTo(c.control));
        std::string focused;
        // Keeps taking pictures until one differs from the first; the last one is kept for the
        // pixel check.
        EXPECT_TRUE(Eventually([&] {
            focused = ScreenPixels(x, y, c.width, c.height);
            return focused != before;
        })) << c.control;
        // The byte-by-byte comparison below needs both pictures to be the same size.
        ASSERT_EQ(focused.size(), before.size());
        int changed = 0;
        // Steps over one three-byte pixel at a time. The check at + 2 < size means a trailing part
        // of a pixel is never read.
        for (std::size_t at = 0; at + 2 < focused.size(); at += 3) {
            const int r = static_cast<unsigned char>(focused[at]);
            const int g = static_cast<unsigned char>(focused[at + 1]);
            const int b = static_cast<unsigned char>(focused[at + 2]);
            if (focused.compare(at, 3, before, at, 3) == 0) {
                continue;
            }
            ++changed;
            // Green, white or a blend of the two with the surface: never the
            // blue of Qt's own focus frame.
            EXPECT_TRUE(b <= g && r <= g)
                << c.control << " pixel " << at / 3 << ": " << r << "," << g << "," << b;
        }
        // Requiring at least 20 changed pixels means a few pixels of anti-aliasing cannot pass as
        // a focus mark.
        EXPECT_GE(changed, 20) << c.control;
    }
}

TEST_F(Keyboard, SpaceAndEnterActivateTheFocusedControlAsAClickDoes) {
    // The handler must be registered before any link is activated, or the desktop would hand the
    // address to another program.
    const std::string opened = RegisterAddressHandler();
    TabTo(kTabOrder[2]);  // 开始解析
    // Space and Return each start one parse: the request count goes to 1, then to 2.
    Key("space");
    ASSERT_TRUE(Eventually([this] { return requests() == 1; }));
    Key("Return");
    ASSERT_TRUE(Eventually([this] { return requests() == 2; }));
    ASSERT_TRUE(Eventually([this] { return statusIs("人品还不错诶！解析成功~"); }));

    // After the parse, each picture's name reports that its address is there. Each picture is
    // pressed with a different key: space, Return and KP_Enter.
    const struct {
        Announced picture;
        const char* key;
        const char* address;
        const char* status;
    } copies[] = {
        {{"push button", "复制标清地址（有地址）"},
         "space",
         "/media/649454/hc.flv",
         "复制好了拉！标清的！去下载吧！"},
        {{"push button", "复制高清地址（有地址）"},
         "Return",
         "/media/649454/hd.flv",
         "复制好了拉！高清的！去下载吧！"},
        {{"push button", "复制超清地址（有地址）"},
         "KP_Enter",
         "/media/649454/he.flv",
         "复制好了拉！超清的！去下载吧！"},
    };
    for (const auto& copy : copies) {
        TabTo(copy.picture);
        Key(copy.key);
        EXPECT_TRUE(Eventually([&] { return clipboardText() == server_.Url(copy.address); }))
            << copy.picture << ": " << clipboardText();
        EXPECT_TRUE(Eventually([&] { return statusIs(copy.status); })) << copy.picture;
    }

    TabTo({"link", "高清资源"});
    Key("Return");
    EXPECT_TRUE(Eventually([&] {
        // The record holds the address plus a newline. Url is given the path with "\n" already
        // appended, so one string is the expected line.
        return FileText(opened) == server_.Url("/media/649454/hd.flv\n");
    })) << FileText(opened);
    // From the high-quality link, Shift+Tab goes back one step to the standard link, and space
    // opens it. The record then holds both lines, in the order they were opened.
    Key("shift+Tab space");  // the standard caption
    EXPECT_TRUE(Eventually([&] {
        return FileText(opened) ==
               server_.Url("/media/649454/hd.flv\n") + server_.Url("/media/649454/hc.flv\n");
    })) << FileText(opened);

    // Pinning adds _NET_WM_STATE_ABOVE and renames the focused button to 取消置顶 while it keeps the
    // focus. Return then unpins it, and the button gets its old name back.
    TabTo({"push button", "置顶窗口"});
    Key("space");
    EXPECT_TRUE(Eventually([this] {
        return NetWmStateOf(window_.id).find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }));
    EXPECT_TRUE(Eventually([this] {
        return focusIs({"push button", "取消置顶"});
    })) << focusedDescription();
    Key("Return");
    EXPECT_TRUE(Eventually([this] {
        return NetWmStateOf(window_.id).find("_NET_WM_STATE_ABOVE") == std::string::npos;
    }));
    EXPECT_TRUE(Eventually([this] {
        return focusIs({"push button", "置顶窗口"});
    })) << focusedDescription();
}

TEST_F(Keyboard, EscapeHidesTheWindowToTheTrayAndTheIconBringsItBack) {
    Key("Escape");
    // Hiding removes the tool's viewable main window from the screen.
    ASSERT_TRUE(Eventually([this] { return !mainWindow(); }));
    std::this_thread::sleep_for(300ms);
    // WaitExit with no wait returns nothing while the process is still running, so hiding has not
    // ended the tool.
    EXPECT_FALSE(tool_->WaitExit(0ms).has_value());
    EXPECT_TRUE(TrayIconOf(tool_->Pid()).has_value());
    // This is the same call that OneWindowTest names doubleClickIcon, used here to show the window
    // again from the tray icon.
    clickIcon(1, 2);
    EXPECT_TRUE(Eventually([this] { return mainWindow().has_value(); }));
}

TEST_F(Keyboard, EachIconOnlyControlShowsAChineseTooltipOfWhatItDoes) {
    const struct {
        int x, y;  // the control's centre in the window
        const char* tip;
    } controls[] = {
        {275 + 12, 175 + 16, "粘贴地址"},
        {367 + 12, 13 + 12, "置顶窗口"},
        {392 + 12, 13 + 12, "关闭到托盘"},
        {206 + 8, 317 + 8, "联系作者"},
        {55 + 41 + 15, 223 + 39 + 15, "复制标清地址（无地址）"},
        {55 + 145 + 15, 223 + 39 + 15, "复制高清地址（无地址）"},
        {55 + 249 + 15, 223 + 39 + 15, "复制超清地址（无地址）"},
    };
    const auto tooltipShows = [this](const std::string& tip) {
        return showsObject({"tool tip", tip});
    };
    for (const auto& control : controls) {
        // Away first, so that each control's tip opens afresh.
        Shell("xdotool mousemove " + std::to_string(window_.x + 200) + " " +
              std::to_string(window_.y + 80));
        std::this_thread::sleep_for(300ms);
        Shell("xdotool mousemove " + std::to_string(window_.x + control.x) + " " +
              std::to_string(window_.y + control.y));
        EXPECT_TRUE(Eventually([&] { return tooltipShows(control.tip); })) << control.tip;
    }

    // The pin's tip follows the pin state.
    clickInWindow(367 + 12, 13 + 12);
    Shell("xdotool mousemove_relative 1 0");
    EXPECT_TRUE(Eventually([&] { return tooltipShows("取消置顶"); }));

    // A picture's tip tells whether its quality's address is there.
    TypeAddress(testing::fake_video::kNoHigh);
    Key("Return");
    // kNoHigh gives addresses for standard and super but not for high, so the high picture's tip
    // reports no address and the standard one reports an address.
    ASSERT_TRUE(Eventually([this] { return statusIs("人品还不错诶！解析成功~"); }));
    Shell("xdotool mousemove " + std::to_string(window_.x + 55 + 145 + 15) + " " +
          std::to_string(window_.y + 223 + 39 + 15));
    EXPECT_TRUE(Eventually([&] { return tooltipShows("复制高清地址（无地址）"); }));
    Shell("xdotool mousemove " + std::to_string(window_.x + 55 + 41 + 15) + " " +
          std::to_string(window_.y + 223 + 39 + 15));
    EXPECT_TRUE(Eventually([&] { return tooltipShows("复制标清地址（有地址）"); }));
}

TEST_F(Keyboard, ScreenReadersHearEachControlsRoleAndNameAndTheStatusLinesChanges) {
    bus_.namesAnnounced("label");  // what earlier tests left
    EXPECT_TRUE(showsObject({"label", "解析后，框框内的文字也可以点击哦~"}));
    // Every control in the tab order must be found by its name, with the listed role, and must be
    // focusable.
    for (const Announced& control : kTabOrder) {
        const std::optional<AccessibleObject> object = objectNamed(control.name);
        ASSERT_TRUE(object) << control;
        EXPECT_EQ(object->role, control.role) << control;
        EXPECT_TRUE(object->focusable) << control;
    }
    const struct {
        const char* caption;
        const char* description;
    } captions[] = {
        {"标清资源", "打开标清地址"}, {"高清资源", "打开高清地址"}, {"超清资源", "打开超清地址"}};
    for (const auto& caption : captions) {
        EXPECT_EQ(objectNamed(caption.caption)->description, caption.description);
    }

    // What a screen reader is told as the status line changes (the slow
    // answer keeps the first text up for a second).
    TypeAddress(testing::fake_video::kSlow);
    Key("Return");
    std::vector<std::string> heard;
    // heard collects the names across all polls. The wait ends once the success text is the last
    // name heard.
    EXPECT_TRUE(Eventually([&] {
        for (const std::string& name : bus_.namesAnnounced("label")) {
            heard.push_back(name);
        }
        return !heard.empty() && heard.back() == "人品还不错诶！解析成功~";
    }));
    // Exactly two announcements, in this order. A repeated or extra label text would fail the
    // test.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"马上就好啦！不要着急！", "人品还不错诶！解析成功~"}));

    TypeAddress(testing::fake_video::kNoHigh);
    Key("Return");
    EXPECT_TRUE(Eventually([this] { return statusIs("人品还不错诶！解析成功~"); }));
    for (const Announced& picture : {Announced{"push button", "复制标清地址（有地址）"},
                                     Announced{"push button", "复制高清地址（无地址）"},
                                     Announced{"push button", "复制超清地址（有地址）"}}) {
        EXPECT_TRUE(Eventually([&] { return showsObject(picture); })) << picture;
    }

    // A screen reader's press on a picture copies, as a click does.
    ASSERT_TRUE(bus_.doAction(kApplication, "push button", "复制标清地址（有地址）", "Press"));
    // The standard address of kNoHigh is /media/1001/hc.mp4, the same address the ParseTest cases
    // expect.
    EXPECT_TRUE(Eventually([this] { return clipboardText() == server_.Url("/media/1001/hc.mp4"); }))
        << clipboardText();
}

// A desktop without a tray: Escape minimises the window, as the close
// button does there, so that it stays within reach.
class KeyboardWithoutTray : public ToolProcessTest {};

TEST_F(KeyboardWithoutTray, EscapeMinimisesTheWindow) {
    // No endpoint is given, and false is passed where the Keyboard fixture passes true.
    ASSERT_NO_FATAL_FAILURE(startTool({}, false));
    Shell("xdotool windowactivate --sync " + std::to_string(window_.id));
    Shell("xdotool key Escape");
    EXPECT_TRUE(Eventually([this] {
        // A WM_STATE of Iconic means the window manager has minimised the window.
        return Shell("xprop -id " + std::to_string(window_.id) + " WM_STATE")
                   .output.find("Iconic") != std::string::npos;
    }));
    // Minimising must leave the process running.
    EXPECT_FALSE(tool_->WaitExit(0ms).has_value());
}

}  // namespace
}  // namespace mvaddr::desktop
