#pragma once

#include <gtest/gtest.h>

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
    }

    void TearDown() override {
        DestroyMainWindow();
        ReleaseGlobals();
        ToolPlatform() = RealPlatform();
        UseSettings(Settings{});
    }

    virtual Settings settings() const { return Settings{}; }

    MainWindow& window() { return *LoadedMainWindow(); }

    std::vector<Text> opened;
    bool openSucceeds = true;
    int guardRuns = 0;
    bool trayIconWhenGuarded = false;
    std::vector<int> endCodes;
};

}  // namespace mvaddr
