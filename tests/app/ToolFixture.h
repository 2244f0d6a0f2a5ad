#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Platform.h"
#include "app/Quality.h"
#include "app/RunTime.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/TrayMenuItem.h"

namespace mvaddr {

// Starts the tool as its entry does, up to the message loop, with a desktop
// that records what the tool asks of it; ends it again after each test.
class ToolFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        UseSettings(settings());
        ToolPlatform() = Platform{
            .openAddress =
                [this](const Text& address) {
                    opened.push_back(address);
                    return openSucceeds;
                },
            .forbidSecondInstance =
                [this] {
                    ++guardRuns;
                    trayIconWhenGuarded = LoadedMainWindow()->trayIcon() != nullptr;
                },
            .endProgram = [this](int exitCode) { endCodes.push_back(exitCode); },
            .trayDesktop =
                {
                    .hasStatusNotifierHost =
                        [this] { return trayOnDesktop == TrayHost::StatusNotifier; },
                    .hasTray = [this] { return trayOnDesktop != TrayHost::None; },
                },
        };
        InitGlobals();
        LoadMainWindow();
        workerLink_ = window().link();
        workerAddresses_ = SharedVideoAddresses();
    }

    void TearDown() override {
        DestroyMainWindow();
        ReleaseGlobals();
        waitForWorkers();
        ToolPlatform() = RealPlatform();
        UseSettings(Settings{});
    }

    virtual Settings settings() const { return Settings{}; }

    MainWindow& window() { return *LoadedMainWindow(); }

    static void Click(QWidget& control) {
        QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center());
    }

    // Stores the three addresses (in the order of kQualities) as a parse
    // worker does, in a parse of their own.
    static void StoreAddresses(std::array<Text, 3> addresses) {
        VideoAddressStore& store = VideoAddresses();
        ASSERT_TRUE(store.storeIfLatest(store.beginParse(), std::move(addresses)));
    }

    // What the menu shows once addresses are in: the address entries, and
    // under them the qualities that have an address.
    static void ExpectMenuOffers(const std::array<bool, 3>& offered) {
        for (const int entry : {kUpperSeparatorItem, kCopyAddressItem, kOpenVideoItem}) {
            EXPECT_TRUE(TrayMenu().isItemVisible(entry)) << entry;
        }
        for (const Quality quality : kQualities) {
            EXPECT_EQ(TrayMenu().isItemVisible(PartsOf(quality).copyItem),
                      offered[IndexOf(quality)]);
            EXPECT_EQ(TrayMenu().isItemVisible(PartsOf(quality).openItem),
                      offered[IndexOf(quality)]);
        }
    }

    // Parse workers hold the window's link and the stored addresses until
    // they end; once both are gone no worker of this test runs any more.
    void waitForWorkers() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((!workerLink_.expired() || !workerAddresses_.expired()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(workerLink_.expired() && workerAddresses_.expired());
    }

    std::vector<Text> opened;
    bool openSucceeds = true;
    int guardRuns = 0;
    bool trayIconWhenGuarded = false;
    std::vector<int> endCodes;
    // What shows tray icons on the test's desktop: nothing, as on Qt's
    // offscreen platform, unless the test says otherwise. The icon asks for a
    // StatusNotifier host as it is made, so that one is set before SetUp.
    TrayHost trayOnDesktop = TrayHost::None;

  private:
    std::weak_ptr<WindowLink> workerLink_;
    std::weak_ptr<VideoAddressStore> workerAddresses_;
};

}  // namespace mvaddr
