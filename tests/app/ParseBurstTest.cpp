// Many parse workers at once, and the end of the program while they run.
// Also run under ThreadSanitizer.
#include "app/Globals.h"
#include "app/RunTime.h"
#include "app/Startup.h"
#include "forms/Pictures.h"
#include "tests/app/ParseFixture.h"

namespace mvaddr {
namespace {

namespace video = testing::fake_video;

class ParseBurstTest : public ParseFixture {
  protected:
    void SetUp() override {
        ParseFixture::SetUp();
        // Nothing is painted: Qt paints large pictures on threads of its own
        // pool, whose hand-overs ThreadSanitizer cannot see. The handlers
        // run all the same on a hidden window.
        window().window().hide();
    }
};

constexpr int kClicks = 50;

void ClickStartParse(MainWindow& window, int times, const std::string& videoNumber) {
    window.addressBox().setContent(Settings{}.videoPagePrefix + videoNumber);
    for (int i = 0; i < times; ++i) {
        window.startParseButton().click();
    }
}

TEST_F(ParseBurstTest, FiftyClicksEachSendOneRequestAndEndInOneWholeResult) {
    ClickStartParse(window(), kClicks, video::kAllThree);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.Requests().size() == kClicks; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return parseEnded(); }, 60000));
    // Every worker wrote the same answer; let the last posts in.
    QTest::qWait(200);
    for (const Quality quality : kQualities) {
        EXPECT_EQ(window().resultPicture(quality).picture(),
                  ResultPictureBytes(ResultPicture::Available));
        EXPECT_EQ(VideoAddresses().get(quality),
                  server.Url("/media/649454/" +
                             std::string(PartsOf(quality).jsonMember).substr(0, 2) + ".flv"));
    }
    EXPECT_EQ(status(), Texts().parseSucceeded);
}

TEST_F(ParseBurstTest, OfFiftyClicksOnTwoVideosTheLastOneWinsWhole) {
    const Text prefix = Settings{}.videoPagePrefix;
    for (int i = 0; i < kClicks; ++i) {
        // The odd clicks, the last one among them, ask for the video without
        // a high-definition address.
        const std::string video = i % 2 == 0 ? video::kAllThree : video::kNoHigh;
        window().addressBox().setContent(prefix + video);
        window().startParseButton().click();
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return workersEnded(); }, 60000));
    EXPECT_EQ(status(), Texts().parseSucceeded);
    const std::array<Text, 3> expected{server.Url("/media/1001/hc.mp4"), "",
                                       server.Url("/media/1001/he.mp4")};
    for (const Quality quality : kQualities) {
        EXPECT_EQ(VideoAddresses().get(quality), expected[IndexOf(quality)]);
        EXPECT_EQ(window().resultPicture(quality).picture(),
                  ResultPictureBytes(quality == Quality::High ? ResultPicture::Missing
                                                              : ResultPicture::Available));
    }
    EXPECT_FALSE(TrayMenu().isItemVisible(kCopyHighItem));
    EXPECT_TRUE(TrayMenu().isItemVisible(kCopySuperItem));
}

TEST_F(ParseBurstTest, TheProgramEndsSafelyWhileFiftyWorkersRun) {
    ClickStartParse(window(), kClicks, video::kSlow);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.Requests().empty(); }, 60000));
    const std::weak_ptr<VideoAddressStore> oldAddresses = SharedVideoAddresses();
    // The end routine's steps, without ending the test's process: the window
    // goes, then the globals. The workers are still waiting for the answers.
    DestroyMainWindow();
    ReleaseGlobals();

    // A new start: the old workers' results must not reach its window.
    InitGlobals();
    LoadMainWindow();
    window().window().hide();
    const Text hint = status();
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.Requests().size() == kClicks; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return oldAddresses.expired(); }, 60000));
    QTest::qWait(100);
    EXPECT_EQ(status(), hint);
    for (const Quality quality : kQualities) {
        EXPECT_EQ(window().resultPicture(quality).picture(),
                  ResultPictureBytes(ResultPicture::Neutral));
        EXPECT_EQ(VideoAddresses().get(quality), "");
    }
    EXPECT_FALSE(TrayMenu().isItemVisible(kCopyAddressItem));
}

}  // namespace
}  // namespace mvaddr
