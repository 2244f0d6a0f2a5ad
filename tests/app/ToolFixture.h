#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Platform.h"
#include "app/RunTime.h"
#include "app/Settings.h"
#include "app/Startup.h"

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

  private:
    std::weak_ptr<WindowLink> workerLink_;
    std::weak_ptr<VideoAddressStore> workerAddresses_;
};

}  // namespace mvaddr
