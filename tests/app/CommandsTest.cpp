/*
 * Tests of the tool's commands on the window that ToolFixture provides. Each test drives a button
 * with Click or calls a tray handler directly. It then checks the address box, status line, pin
 * state, visibility, the tray menu, and the fixture's records: `opened` holds the opened links and
 * `endCodes` the exit codes.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include "app/ToolTexts.h"
#include "app/TrayCommands.h"
#include "app/TrayMenuItem.h"
#include "app/WindowCommands.h"
#include "tests/app/ToolFixture.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

using CommandsTest = ToolFixture;

TEST_F(CommandsTest, PastesOnlyAClipboardTextThatBeginsWithThePagePrefix) {
    const Text sample = window().addressBox().content();
    // Only a clipboard text that starts with the exact, case-sensitive page prefix at its first
    // character is pasted. It is pasted whole, trailing CR LF and spaces included, and its
    // non-ASCII part arrives re-coded into code page 936. Upper case, a leading space, text before
    // the prefix and an empty clipboard all leave the box unchanged.
    const struct {
        QString clipboard;
        Text expected;
    } cases[] = {
        {"http://v.yinyuetai.com/video/2345\r\n", "http://v.yinyuetai.com/video/2345\r\n"},
        {QString::fromUtf8("http://v.yinyuetai.com/video/1 中文 "),
         "http://v.yinyuetai.com/video/1 \xD6\xD0\xCE\xC4 "},
        {"HTTP://V.YINYUETAI.COM/VIDEO/2345", sample},
        {" http://v.yinyuetai.com/video/2345", sample},
        {"see http://v.yinyuetai.com/video/2345", sample},
        {"", sample},
    };
    for (const auto& c : cases) {
        // The box is reset for each case, so a refused paste shows up as the sample staying in
        // place.
        window().addressBox().setContent(sample);
        QGuiApplication::clipboard()->setText(c.clipboard);
        Click(window().pasteButton());
        EXPECT_EQ(window().addressBox().content(), c.expected) << c.clipboard.toStdString();
    }
    // PasteAddress is called directly on an empty clipboard. The box keeps the sample, and the
    // status line still holds its hint, which is compared after re-coding from UTF-8.
    QGuiApplication::clipboard()->clear();
    PasteAddress();
    EXPECT_EQ(window().addressBox().content(), sample);
    EXPECT_EQ(window().statusLine().content(), Utf8ToAnsi("解析后，框框内的文字也可以点击哦~"));
}

TEST_F(CommandsTest, PinsAndUnpinsInPlaceFromTheButtonAndTheMenu) {
    FormWindow& form = window().window();
    // The position and native window id are recorded first. Pinning must change only the
    // stay-on-top state, without moving, resizing or recreating the window.
    const QPoint place = form.pos();
    const WId nativeWindow = form.winId();
    const auto expectPinned = [&](bool pinned) {
        EXPECT_EQ(form.isAlwaysOnTop(), pinned);
        EXPECT_EQ(form.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), pinned);
        EXPECT_EQ(window().pinButton().isSelected(), pinned);
        // The tray item's title also follows the pin state: it offers unpinning while the window
        // is pinned.
        EXPECT_EQ(TrayMenu().title(kPinItem), pinned ? Texts().unpinWindow : Texts().pinWindow);
        EXPECT_EQ(form.pos(), place);
        EXPECT_EQ(form.size(), QSize(430, 396));
        EXPECT_EQ(form.winId(), nativeWindow);
    };
    // The button and the menu item share one state. Alternating them button, menu, menu, button
    // toggles it four times and ends unpinned.
    Click(window().pinButton());
    expectPinned(true);
    OnTrayMenuCommand(kPinItem);
    expectPinned(false);
    OnTrayMenuCommand(kPinItem);
    expectPinned(true);
    Click(window().pinButton());
    expectPinned(false);
}

TEST_F(CommandsTest, ThePinButtonsTooltipAndNameFollowThePinStateFromTheButtonAndTheMenu) {
    SuperButton& pin = window().pinButton();
    // The tooltip and the accessible name always carry the same hint, the action that the next
    // click performs.
    const auto expectHint = [&pin](const char* hint) {
        EXPECT_EQ(pin.toolTip(), QString::fromUtf8(hint));
        EXPECT_EQ(pin.accessibleName(), QString::fromUtf8(hint));
    };
    expectHint("置顶窗口");
    Click(pin);
    expectHint("取消置顶");
    OnTrayMenuCommand(kPinItem);
    expectHint("置顶窗口");
}

TEST_F(CommandsTest, OpensTheContactLinkFromTheButtonAndTheMenuAndReportsNoFailure) {
    // The link opener is made to fail, yet the status line must keep its hint. The button and the
    // menu item each open the same contact link.
    openSucceeds = false;
    Click(window().contactButton());
    OnTrayMenuCommand(kContactItem);
    EXPECT_EQ(opened,
              (std::vector<Text>{"tencent://message/?uin=10000", "tencent://message/?uin=10000"}));
    EXPECT_EQ(window().statusLine().content(), Utf8ToAnsi("解析后，框框内的文字也可以点击哦~"));
}

TEST_F(CommandsTest, CloseHidesTheWindowAndADoubleClickOnTheIconTogglesIt) {
    // The tray host is set to XEmbed so that the icon can be shown. Close then only hides the
    // window, and no exit code is recorded.
    trayOnDesktop = TrayHost::XEmbed;
    FormWindow& form = window().window();
    Click(window().closeButton());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(window().trayIcon()->isShown());
    EXPECT_TRUE(endCodes.empty());

    // A single click leaves the window hidden, each double click toggles it, and an unknown event
    // code such as 99 does nothing.
    OnTrayIconEvent(TrayIcon::kClick);
    EXPECT_FALSE(form.isVisible());
    OnTrayIconEvent(TrayIcon::kDoubleClick);
    EXPECT_TRUE(form.isVisible());
    OnTrayIconEvent(TrayIcon::kDoubleClick);
    EXPECT_FALSE(form.isVisible());
    OnTrayIconEvent(99);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CommandsTest, ARightClickOnTheIconOpensTheMenu) {
    OnTrayIconEvent(TrayIcon::kContextClick);
    EXPECT_TRUE(TrayMenu().isOpen());
    // The menu is closed again so that it does not stay open after this test.
    TrayMenu().close();
}

TEST_F(CommandsTest, QuitRemovesTheIconAndEndsWithExitCodeZero) {
    // The quit item hides the icon and records exactly one exit code, 0.
    OnTrayMenuCommand(kQuitItem);
    EXPECT_FALSE(window().trayIcon()->isShown());
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

TEST_F(CommandsTest, ItemsWithoutACommandOfTheirOwnDoNothing) {
    // These are the separators, the copy-address item, zero, a negative number and numbers past
    // the last item. None of them opens a link, ends the program, pins or hides the window.
    for (const int number : {0, -3, int{kUpperSeparatorItem}, int{kCopyAddressItem},
                             int{kLowerSeparatorItem}, 15, 1000}) {
        OnTrayMenuCommand(number);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(endCodes.empty());
    EXPECT_FALSE(window().window().isAlwaysOnTop());
    EXPECT_TRUE(window().window().isVisible());
}

TEST_F(CommandsTest, TheMenuOffersTheQualitiesThatHaveAnAddress) {
    const struct {
        // A quality is offered exactly when its address is non-empty. Any text counts, as the "x",
        // "y", "z" case shows.
        std::array<Text, 3> addresses;
        std::array<bool, 3> offered;
    } cases[] = {
        {{"http://a/sd.flv", "", ""}, {true, false, false}},
        {{"", "", ""}, {false, false, false}},
        {{"http://a/sd.flv", "", "http://a/he.flv"}, {true, false, true}},
        {{"x", "y", "z"}, {true, true, true}},
    };
    for (const auto& c : cases) {
        StoreAddresses(c.addresses);
        UpdateTrayMenuItems();
        ExpectMenuOffers(c.offered);
    }
}

// The fixture's settings are overridden so that the contact number is the only setting changed
// from its default.
class ContactSettingTest : public ToolFixture {
    Settings settings() const override { return Settings{.contactNumber = "123456"}; }
};

TEST_F(ContactSettingTest, TheLinkCarriesTheConfiguredNumber) {
    OpenContactLink();
    EXPECT_EQ(opened, std::vector<Text>{"tencent://message/?uin=123456"});
}

}  // namespace
}  // namespace mvaddr
