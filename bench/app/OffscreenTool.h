#pragma once

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Platform.h"
#include "app/RunTime.h"
#include "app/Settings.h"
#include "app/Startup.h"

namespace mvaddr::bench {

// The tool's globals and main window for the length of a benchmark, on the
// offscreen platform (OffscreenMain.cpp), with `settings` and a platform
// that opens nothing, holds no single-instance name and never ends the
// process.
class OffscreenTool {
  public:
    explicit OffscreenTool(const Settings& settings = {}) {
        UseSettings(settings);
        ToolPlatform() = Platform{.openAddress = [](const Text&) { return true; },
                                  .forbidSecondInstance = [] {},
                                  .endProgram = [](int) {},
                                  .trayDesktop = RealTrayDesktop()};
        InitGlobals();
        LoadMainWindow();
    }
    ~OffscreenTool() {
        DestroyMainWindow();
        ReleaseGlobals();
    }
    OffscreenTool(const OffscreenTool&) = delete;
    OffscreenTool& operator=(const OffscreenTool&) = delete;

    MainWindow& window() const { return *LoadedMainWindow(); }
};

}  // namespace mvaddr::bench
