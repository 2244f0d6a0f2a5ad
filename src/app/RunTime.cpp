#include "app/RunTime.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/MainWindow.h"

namespace mvaddr {
namespace {
std::vector<void (*)()> exitRoutines;
std::unique_ptr<MainWindow> mainWindow;
}  // namespace

void RegisterExitRoutine(void (*routine)()) {
    if (std::find(exitRoutines.begin(), exitRoutines.end(), routine) == exitRoutines.end()) {
        exitRoutines.push_back(routine);
    }
}

void RunExitRoutines() {
    for (void (*routine)() : std::exchange(exitRoutines, {})) {
        routine();
    }
}

MainWindow* LoadedMainWindow() {
    return mainWindow.get();
}

void SetLoadedMainWindow(std::unique_ptr<MainWindow> window) {
    mainWindow = std::move(window);
}

void DestroyMainWindow() {
    mainWindow.reset();
}

int RunMessageLoop() {
    if (mainWindow) {
        QApplication::exec();
    }
    return 0;
}

void RunEndRoutine(int exitCode) {
    DestroyMainWindow();
    RunExitRoutines();
    // The process ends here, from inside whatever handler asked for it, so
    // nothing unwinds into objects that are gone; the window system drops
    // the connection's windows and the tray icon with it.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace mvaddr
