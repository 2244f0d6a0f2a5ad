/*
 * Tests the tool's start through ToolFixture, which loads the main window with a recording
 * platform before each test and releases it after. They check the visible window's size, centring
 * and initial controls, and that the instance guard runs before the tray icon exists. They also
 * check which of the tray menu's fourteen entries show, that the sample address follows the
 * configured prefix, and that exit routines run only once.
 */
#include <QScreen>
#include <QWindow>

#include "app/ToolTexts.h"
#include "app/TrayMenuItem.h"
#include "forms/Pictures.h"
#include "tests/app/ToolFixture.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

using StartupTest = ToolFixture;

TEST_F(StartupTest, ShowsTheWindowCentredWithItsHintSampleAndNeutralPictures) {
    FormWindow& form = window().window();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(430, 396));
    // Compares the frame's centre, not the client area's, so window decorations must be placed
    // evenly around the screen's centre.
    EXPECT_EQ(form.frameGeometry().center(), form.screen()->geometry().center());
    EXPECT_TRUE(form.windowTitle().isEmpty());
    EXPECT_FALSE(form.isAlwaysOnTop());

    EXPECT_EQ(window().statusLine().content(), Utf8ToAnsi("解析后，框框内的文字也可以点击哦~"));
    EXPECT_EQ(window().addressBox().content(), "http://v.yinyuetai.com/video/649454");
    EXPECT_EQ(window().addressBox().inputRestriction(), 800);
    const ByteSet neutral = ResultPictureBytes(ResultPicture::Neutral);
    // Without this, the loop below would pass trivially if both the expected and the shown
    // pictures were empty.
    ASSERT_FALSE(neutral.empty());
    for (const Quality quality : kQualities) {
        EXPECT_EQ(window().resultPicture(quality).picture(), neutral);
    }
    EXPECT_EQ(window().resultCaption(Quality::High).content(), Utf8ToAnsi("高清资源"));
    EXPECT_EQ(window().startParseButton().content(), Utf8ToAnsi("开始解析"));
}

TEST_F(StartupTest, GuardsTheInstanceFirstThenSetsAnIconWithoutTip) {
    EXPECT_EQ(guardRuns, 1);
    // The fixture's forbidSecondInstance hook records whether the window already had a tray icon;
    // false shows the guard ran before the icon was made.
    EXPECT_FALSE(trayIconWhenGuarded);
    TrayIcon* icon = window().trayIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isShown());
    EXPECT_TRUE(icon->toolTip().isEmpty());
    const QList<QSize> sizes = icon->icon().availableSizes();
    // Each size must be among the icon's available sizes; streaming the width names the one that
    // is missing.
    for (const QSize size : {QSize(64, 64), QSize(48, 48), QSize(32, 32)}) {
        EXPECT_TRUE(sizes.contains(size)) << size.width();
    }
}

TEST_F(StartupTest, BuildsTheTrayMenuWithOnlyItsFiveStartEntriesShown) {
    const struct {
        int number;
        const char* title;  // UTF-8
        bool visible;
    } items[] = {
        {1, "一键解析", true},   {2, "", false},          {3, "复制地址", false},
        {4, "查看视频", false},  {5, "", true},           {6, "置顶窗口", true},
        {7, "联系作者", true},   {8, "退出软件", true},   {9, "复制标清", false},
        {10, "复制高清", false}, {11, "复制超清", false}, {12, "查看标清", false},
        {13, "查看高清", false}, {14, "查看超清", false},
    };
    EXPECT_EQ(TrayMenu().itemCount(), 14);
    for (const auto& item : items) {
        EXPECT_EQ(TrayMenu().title(item.number), Utf8ToAnsi(item.title)) << item.number;
        EXPECT_EQ(TrayMenu().isItemVisible(item.number), item.visible) << item.number;
    }
}

TEST_F(StartupTest, TheSampleAddressFollowsTheConfiguredPrefix) {
    // The prefix is read by InitGlobals and LoadMainWindow, so both are redone after UseSettings;
    // TearDown later destroys this second window.
    DestroyMainWindow();
    ReleaseGlobals();
    UseSettings(Settings{.videoPagePrefix = "http://127.0.0.1/v/"});
    InitGlobals();
    LoadMainWindow();
    EXPECT_EQ(window().addressBox().content(), "http://127.0.0.1/v/649454");
}

TEST(ExitRoutines, RunOnceEachInTheOrderOfRegistration) {
    // Static because the routines are captureless lambdas converted to plain function pointers,
    // which cannot capture a local.
    static std::vector<int> order;
    order.clear();
    RegisterExitRoutine([] { order.push_back(1); });
    void (*second)() = [] { order.push_back(2); };
    RegisterExitRoutine(second);
    RegisterExitRoutine(second);
    RunExitRoutines();
    RunExitRoutines();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace mvaddr
