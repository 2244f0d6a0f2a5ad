/*
 * Drives the parse command in process against the fake server and checks what each answer leaves
 * behind: the status text, the three result pictures, the stored addresses and the tray menu's
 * visible items. It also covers refused addresses, failed requests, copying and opening from
 * pictures, captions and the menu, the rules for which addresses may be opened, and a late answer
 * from an earlier worker. Most tests go through ParseFixture's parse(), which waits until the
 * status line shows a final word. Cases in a loop run one after another in the same tool, so each
 * case captures any state it compares against just before it acts.
 */
#include <QClipboard>
#include <QGuiApplication>

#include <regex>
#include <stdexcept>

#include "app/Globals.h"
#include "app/ParseCommand.h"
#include "app/ParseWorker.h"
#include "app/ResultCommands.h"
#include "app/TrayCommands.h"
#include "app/TrayMenuItem.h"
#include "forms/Pictures.h"
#include "tests/app/ParseFixture.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

namespace video = testing::fake_video;

using ParseTest = ParseFixture;

constexpr ResultPicture N = ResultPicture::Neutral;
constexpr ResultPicture A = ResultPicture::Available;
constexpr ResultPicture M = ResultPicture::Missing;

// Holds whether each of the 14 tray menu items is visible. The defaulted == compares all 14 at
// once, so a test can assert that a parse left the whole menu as it was.
struct MenuState {
    std::array<bool, 14> visible{};
    bool operator==(const MenuState&) const = default;
};

MenuState CurrentMenu() {
    MenuState state;
    // Menu items are numbered from 1, so item n is stored at index n - 1.
    for (int number = 1; number <= 14; ++number) {
        state.visible[number - 1] = TrayMenu().isItemVisible(number);
    }
    return state;
}

// The picture each result box shows: 'N', 'A' or 'M' (or '?' for another).
std::string PicturesShown(MainWindow& window) {
    std::string shown;
    for (const Quality quality : kQualities) {
        const ByteSet& picture = window.resultPicture(quality).picture();
        // Each picture is compared byte for byte with the three known pictures. '?' puts any other
        // picture plainly into the failure message.
        shown += picture == ResultPictureBytes(N)   ? 'N'
                 : picture == ResultPictureBytes(A) ? 'A'
                 : picture == ResultPictureBytes(M) ? 'M'
                                                    : '?';
    }
    return shown;
}

void ExpectAddresses(const std::array<Text, 3>& addresses) {
    for (const Quality quality : kQualities) {
        // The array is indexed by IndexOf, so it follows the same order as the PicturesShown
        // letters.
        EXPECT_EQ(VideoAddresses().get(quality), addresses[IndexOf(quality)])
            << "quality " << IndexOf(quality);
    }
}

TEST_F(ParseTest, EachKindOfAnswerEndsInItsStatusPicturesAddressesAndMenu) {
    const std::string media = server.Url("/media/");
    const struct {
        const char* number;
        bool succeeds;  // else the answer's "message" is reported
        std::array<Text, 3> addresses;
        const char* pictures;
    } cases[] = {
        {video::kAllThree,
         true,
         {media + "649454/hc.flv", media + "649454/hd.flv", media + "649454/he.flv"},
         "AAA"},
        {video::kNoHigh, true, {media + "1001/hc.mp4", "", media + "1001/he.mp4"}, "AMA"},
        {video::kMessage, false, {"", "", ""}, "NNN"},
        // Answers that cannot be read fail like a request that failed.
        {video::kUnwrapped, false, {"", "", ""}, "NNN"},
        {video::kNotJson, false, {"", "", ""}, "NNN"},
        {video::kEmptyBody, false, {"", "", ""}, "NNN"},
        // The JSON text ends at the answer's last ")".
        {video::kParenInString,
         true,
         {media + "1005/hc(1).flv", media + "1005/hd.flv", media + "1005/he.flv"},
         "AAA"},
        {video::kParenInMessage, false, {"", "", ""}, "NNN"},
        // An error status is a failed request, whatever its body holds.
        {video::kNotFound, false, {"", "", ""}, "NNN"},
        {video::kServerError, false, {"", "", ""}, "NNN"},
        // A body cut short is a failed request, even when what came parses.
        {video::kCutShort, false, {"", "", ""}, "NNN"},
        {video::kChinese,
         true,
         {Utf8ToAnsi(media + "1007/视频/标清.flv"), Utf8ToAnsi(media + "1007/高清.flv"), ""},
         "AAM"},
        {video::kQueryCuts, true, {media + "1008/a.flv", "", media + "1008/c.flv"}, "AMA"},
        // The server says there are none: a success without addresses.
        {video::kNoAddresses, true, {"", "", ""}, "MMM"},
    };
    // regex_match must match the whole target. The video number may be empty, and _= must be
    // followed by exactly 13 digits.
    const std::regex requestTarget(
        R"(/api/info/get-video-urls\?callback=callback&videoId=(\d*)&_=\d{13})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Captured before each case, because a failing case must leave the menu exactly as the
        // previous case set it.
        const MenuState menuBefore = CurrentMenu();
        ASSERT_TRUE(parse(c.number));
        EXPECT_EQ(status(), c.succeeds ? Texts().parseSucceeded : Texts().answerMessage);
        ExpectAddresses(c.addresses);
        EXPECT_EQ(PicturesShown(window()), c.pictures);
        // A success offers a menu item for each address that is not empty, so kNoAddresses hides
        // all three.
        if (c.succeeds) {
            ExpectMenuOffers(
                {!c.addresses[0].empty(), !c.addresses[1].empty(), !c.addresses[2].empty()});
        } else {
            EXPECT_EQ(CurrentMenu(), menuBefore);
        }
        std::smatch match;
        const std::string target = server.Requests().back().Target();
        ASSERT_TRUE(std::regex_match(target, match, requestTarget)) << target;
        // match[1] is the captured videoId, so the number from the page address must be sent
        // unchanged.
        EXPECT_EQ(match[1], c.number);
        EXPECT_EQ(server.Requests().back().Method(), "GET");
    }
}

TEST_F(ParseTest, TheFirstSlashAndDigitsOfTheAddressAreTheVideoNumber) {
    const struct {
        std::string afterPrefix;
        std::string videoId;
    } cases[] = {
        {"", ""},  // the prefix alone is accepted and sends an empty number
        {"v/12abc/345", "12"},
        {"x9/77/88", "77"},
        {"649454?x=/5", "649454"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterPrefix);
        ASSERT_TRUE(parse(c.afterPrefix));
        const std::string target = server.Requests().back().Target();
        // The search includes the & and &_= around the number, so "12" cannot match inside a
        // longer number.
        EXPECT_NE(target.find("&videoId=" + c.videoId + "&_="), std::string::npos) << target;
    }
}

TEST_F(ParseTest, ARefusedAddressClearsTheResultsButNotTheMenuAndSendsNothing) {
    ASSERT_TRUE(parse(video::kAllThree));
    const MenuState menuAfterParse = CurrentMenu();
    const Text prefix = Settings{}.videoPagePrefix;
    const struct {
        Text box;
        const Text ToolTexts::*status;
    } cases[] = {
        {"", &ToolTexts::noAddress},
        {"   ", &ToolTexts::badAddress},
        {"HTTP://V.YINYUETAI.COM/VIDEO/649454", &ToolTexts::badAddress},
        {" " + prefix + "649454", &ToolTexts::badAddress},
        {"see " + prefix + "649454", &ToolTexts::badAddress},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Each case first parses successfully, so there are results for the refusal to clear. That
        // is one request per case plus the opening parse, which makes size(cases) + 1 = 6 in all.
        ASSERT_TRUE(parse(video::kAllThree));
        window().addressBox().setContent(c.box);
        Click(window().startParseButton());
        EXPECT_EQ(status(), Texts().*c.status);
        EXPECT_EQ(PicturesShown(window()), "NNN");
        ExpectAddresses({"", "", ""});
        // A refused address clears the results but leaves the menu offering what the successful
        // parse offered.
        EXPECT_EQ(CurrentMenu(), menuAfterParse);
    }
    EXPECT_EQ(server.Requests().size(), std::size(cases) + 1);
}

TEST_F(ParseTest, ARequestThatFailsEndsInTheFailureState) {
    const Text prefix = Settings{}.videoPagePrefix;
    const auto expectFailureState = [this](const MenuState& menuBefore) {
        EXPECT_EQ(status(), Texts().answerMessage);
        EXPECT_EQ(PicturesShown(window()), "NNN");
        ExpectAddresses({"", "", ""});
        EXPECT_EQ(CurrentMenu(), menuBefore);
    };
    {
        SCOPED_TRACE("time-out");
        ASSERT_TRUE(parse(video::kNoHigh));
        const MenuState menuAfterParse = CurrentMenu();
        // The parse command's steps, with a time-out of one second in place of
        // the client's thirty.
        window().addressBox().setContent(prefix + video::kNoAnswer);
        ClearResults();
        ShowStatus(Texts().parsing);
        // The worker is handed the shared address store and the store's latest parse, as the parse
        // command would hand them. Only the time-out differs.
        StartParseWorker(ParseJob{
            .window = window().link(),
            .addresses = SharedVideoAddresses(),
            .endpoint = Text(server.Endpoint()),
            .parse = VideoAddresses().latestParse(),
            .timeoutSeconds = 1,
        });
        ASSERT_TRUE(QTest::qWaitFor([this] { return parseEnded(); }, 20000));
        expectFailureState(menuAfterParse);
    }
    {
        SCOPED_TRACE("connection refused");
        ASSERT_TRUE(parse(video::kAllThree));
        const MenuState menuAfterParse = CurrentMenu();
        // Nothing listens on port 1 of the loopback address.
        UseSettings(Settings{.videoUrlEndpoint = "http://127.0.0.1:1/api/info/get-video-urls"});
        ASSERT_TRUE(parse(video::kAllThree));
        expectFailureState(menuAfterParse);
    }
}

TEST_F(ParseTest, PictureClicksCopyAndCaptionClicksOpenOnlyStoredAddresses) {
    // Before any parse, clicks on pictures and captions must leave the status text and the
    // clipboard unchanged.
    const Text hint = status();
    QGuiApplication::clipboard()->setText("before");
    for (const Quality quality : kQualities) {
        Click(window().resultPicture(quality));
        Click(window().resultCaption(quality));
    }
    EXPECT_EQ(status(), hint);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    // kNoHigh leaves the high address empty, so High's picture and caption do nothing and nothing
    // is opened.
    ASSERT_TRUE(parse(video::kNoHigh));
    Click(window().resultPicture(Quality::High));
    Click(window().resultCaption(Quality::High));
    EXPECT_EQ(status(), Texts().parseSucceeded);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(opened.empty());

    Click(window().resultPicture(Quality::Super));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), server.Url("/media/1001/he.mp4"));
    // Status texts are kept in the ANSI code page, so the UTF-8 literal is converted before the
    // comparison.
    EXPECT_EQ(status(), Utf8ToAnsi("复制好了拉！超清的！去下载吧！"));
    Click(window().resultCaption(Quality::Standard));
    EXPECT_EQ(opened, std::vector<Text>{server.Url("/media/1001/hc.mp4")});

    // A Chinese address reaches the clipboard as the same characters.
    ASSERT_TRUE(parse(video::kChinese));
    Click(window().resultPicture(Quality::Standard));
    // The stored address is in ANSI (see the kChinese case above), yet the clipboard gets the same
    // characters as a UTF-8 QString.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromStdString(server.Url("/media/1007/视频/标清.flv")));
    EXPECT_EQ(status(), Utf8ToAnsi("复制好了拉！标清的！去下载吧！"));
}

TEST_F(ParseTest, WhileAParseRunsTheResultsAreEmptyAndClicksDoNothing) {
    ASSERT_TRUE(parse(video::kAllThree));
    QGuiApplication::clipboard()->setText("before");
    window().addressBox().setContent(Settings{}.videoPagePrefix + video::kSlow);
    Click(window().startParseButton());
    // A click starts the slow parse and empties the results at once. While it runs, picture and
    // caption clicks find no addresses.
    EXPECT_EQ(status(), Texts().parsing);
    Click(window().resultPicture(Quality::High));
    Click(window().resultCaption(Quality::High));
    EXPECT_EQ(status(), Texts().parsing);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(PicturesShown(window()), "NNN");
    ASSERT_TRUE(QTest::qWaitFor([this] { return parseEnded(); }, 20000));
    EXPECT_EQ(PicturesShown(window()), "AAA");
}

TEST_F(ParseTest, TheMenuCopiesAndOpensOrSaysTheAddressIsMissing) {
    ASSERT_TRUE(parse(video::kAllThree));
    // Copying and opening from the menu behave as the picture and caption clicks do.
    OnTrayMenuCommand(kCopySuperItem);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              server.Url("/media/649454/he.flv"));
    EXPECT_EQ(status(), Utf8ToAnsi("复制好了拉！超清的！去下载吧！"));
    OnTrayMenuCommand(kOpenHighItem);
    EXPECT_EQ(opened, std::vector<Text>{server.Url("/media/649454/hd.flv")});

    // A "message" answer empties the addresses but leaves the menu offering them.
    ASSERT_TRUE(parse(video::kMessage));
    ASSERT_TRUE(TrayMenu().isItemVisible(kCopyHighItem));
    const struct {
        TrayMenuItem item;
        const char* status;  // UTF-8
    } cases[] = {
        {kCopyStandardItem, "看不懂提示嘛！木有标清的！"},
        {kCopyHighItem, "看不懂提示嘛！木有高清的！"},
        {kCopySuperItem, "看不懂提示嘛！木有超清的！"},
        {kOpenStandardItem, "木有标清的！看不了！"},
        {kOpenHighItem, "木有高清的！看不了！"},
        {kOpenSuperItem, "木有超清的！看不了！"},
    };
    for (const auto& c : cases) {
        OnTrayMenuCommand(c.item);
        EXPECT_EQ(status(), Utf8ToAnsi(c.status)) << c.item;
    }
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ParseTest, OnlyHttpAndHttpsAddressesAreOpened) {
    // These addresses are stored and their pictures show Available, but neither a caption nor the
    // menu opens them.
    ASSERT_TRUE(parse(video::kNotWebAddresses));
    EXPECT_EQ(PicturesShown(window()), "AAA");
    for (const Quality quality : kQualities) {
        Click(window().resultCaption(quality));
        OnTrayMenuCommand(PartsOf(quality).openItem);
    }
    EXPECT_TRUE(opened.empty());

    const struct {
        Text address;
        bool opens;
    } cases[] = {
        {"http://127.0.0.1/a.flv", true},    {"https://example.invalid/a.flv?x=1", true},
        {"HTTP://127.0.0.1/a.flv", true},    {"ftp://127.0.0.1/a.flv", false},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
        {"tencent://message/?uin=1", false}, {"http://", false},
        {"-e http://127.0.0.1/", false},     {"/usr/bin/xterm", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        OpenAddress(c.address);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    }
}

TEST_F(ParseTest, AnAddressTooLongForTheDesktopsHandlerIsNotOpened) {
    // The handler gets the address, encoded, as one argument of at most
    // 128 KiB with its closing zero.
    const Text start = "http://127.0.0.1/";
    // 17 bytes of start plus 131071 - 17 letters makes 131071 bytes, which with its closing zero
    // is exactly 128 KiB, so it opens. One more letter is refused.
    const Text longest = start + Text(128 * 1024 - 1 - start.size(), 'a');
    const Text chinese = "\xD6\xD0";  // 中: nine bytes once encoded
    const struct {
        Text address;
        bool opens;
    } cases[] = {
        {longest, true},
        {longest + "a", false},
        {start + Text(16 << 20, 'a'), false},
        {start + chinese, true},
        {[&] {
             // The loop adds two bytes at a time until there are at least 50000 bytes: 17 + 2 ×
             // 24992 = 50001. Encoded, that is 17 + 24992 × 9 = 224945 bytes, far over the limit.
             Text address = start;
             while (address.size() < 50000) {
                 address += chinese;
             }
             return address;
         }(),
         false},
    };
    for (const auto& c : cases) {
        opened.clear();
        OpenAddress(c.address);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address.size();
    }

    // From a caption, too.
    opened.clear();
    // The address is put straight into the store without a parse, so the caption's open goes
    // through the same length check.
    StoreAddresses({"", "", start + Text(16 << 20, 'a')});
    Click(window().resultCaption(Quality::Super));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ParseTest, PasteAndParseFromTheMenu) {
    const Text prefix = Settings{}.videoPagePrefix;
    // The clipboard text goes into the box, and then a parse starts.
    QGuiApplication::clipboard()->setText(QString::fromStdString(prefix + video::kNoHigh));
    OnTrayMenuCommand(kPasteAndParseItem);
    ASSERT_TRUE(QTest::qWaitFor([this] { return parseEnded(); }, 20000));
    EXPECT_EQ(window().addressBox().content(), prefix + video::kNoHigh);
    EXPECT_EQ(PicturesShown(window()), "AMA");

    // A clipboard text that is no page address leaves the box; its address is parsed.
    QGuiApplication::clipboard()->setText("not an address");
    OnTrayMenuCommand(kPasteAndParseItem);
    EXPECT_EQ(status(), Texts().parsing);
    ASSERT_TRUE(QTest::qWaitFor([this] { return parseEnded(); }, 20000));
    EXPECT_EQ(window().addressBox().content(), prefix + video::kNoHigh);
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(ParseTest, TheLatestClickWinsOverAnEarlierWorkersLateAnswer) {
    const Text prefix = Settings{}.videoPagePrefix;
    // The slow parse is started, and the test waits until its request has reached the server, so
    // that worker has already read the box. Only then do the box change and the second click
    // follow.
    const auto clickWhileSlowAnswerWaits = [&](const Text& box) {
        ASSERT_TRUE(parse(video::kAllThree));
        const std::size_t sent = server.Requests().size();
        window().addressBox().setContent(prefix + video::kSlow);
        Click(window().startParseButton());
        // The slow worker reads the box before it changes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == sent + 1; }, 20000));
        window().addressBox().setContent(box);
        Click(window().startParseButton());
    };

    // A second parse: its answer comes first and stays.
    clickWhileSlowAnswerWaits(prefix + video::kNoHigh);
    ASSERT_TRUE(QTest::qWaitFor([this] { return parseEnded(); }, 20000));
    // Waiting until no worker holds the store means the slow answer has also come back, and it
    // must not have replaced the kNoHigh results.
    ASSERT_TRUE(QTest::qWaitFor([this] { return workersEnded(); }, 20000));
    EXPECT_EQ(status(), Texts().parseSucceeded);
    EXPECT_EQ(PicturesShown(window()), "AMA");
    ExpectAddresses({server.Url("/media/1001/hc.mp4"), "", server.Url("/media/1001/he.mp4")});
    ExpectMenuOffers({true, false, true});

    // A click refused at once clears the results, and they stay cleared.
    clickWhileSlowAnswerWaits("");
    ASSERT_TRUE(QTest::qWaitFor([this] { return workersEnded(); }, 20000));
    EXPECT_EQ(status(), Texts().noAddress);
    EXPECT_EQ(PicturesShown(window()), "NNN");
    ExpectAddresses({"", "", ""});
    // All three items are still offered, by the kAllThree parse inside the lambda, because the
    // refusal leaves the menu alone.
    ExpectMenuOffers({true, true, true});
}

TEST_F(ParseTest, AFailingCommandIsNotLetOutOfTheClickHandlers) {
    ASSERT_TRUE(parse(video::kAllThree));
    // Every open now throws. The click and the menu command must return anyway, with the exception
    // caught inside them.
    ToolPlatform().openAddress = [](const Text&) -> bool {
        throw std::runtime_error("no handler");
    };
    Click(window().resultCaption(Quality::High));
    OnTrayMenuCommand(kOpenHighItem);

    // A call handed to the window that fails leaves the later ones to run.
    window().link()->post([] { throw std::length_error("too long"); });
    window().link()->post([] { ShowStatus("after"); });
    EXPECT_TRUE(QTest::qWaitFor([this] { return status() == "after"; }, 20000));
}

TEST(CutBeforeQuery, KeepsWhatStandsBeforeTheFirstQuestionMark) {
    // Cuts at the first "?", so both queries go.
    EXPECT_EQ(CutBeforeQuery("http://h/a.flv?x=1?y=2"), "http://h/a.flv");
    EXPECT_EQ(CutBeforeQuery("http://h/a.flv"), "http://h/a.flv");
    EXPECT_EQ(CutBeforeQuery("?x"), "");
    EXPECT_EQ(CutBeforeQuery(""), "");
    // A "?" never matches inside a two-byte character.
    EXPECT_EQ(CutBeforeQuery("\xB1\x3F?x"), "\xB1\x3F");
}

}  // namespace
}  // namespace mvaddr
