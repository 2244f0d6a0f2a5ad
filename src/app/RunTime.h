#pragma once

#include <memory>

namespace mvaddr {

class MainWindow;

// What the tool's start-up and end rely on beneath it: the loaded window, the
// exit routines, the message loop and the end routine.

// Exit routines run once each, in the order of registration, when the program
// ends; registering a routine twice changes nothing.
void RegisterExitRoutine(void (*routine)());
void RunExitRoutines();

// The loaded main window; nullptr before it is loaded and after its end.
MainWindow* LoadedMainWindow();
void SetLoadedMainWindow(std::unique_ptr<MainWindow> window);
// Destroys the window and its tray icon.
void DestroyMainWindow();

// Dispatches the window's and the tray icon's events until the last window is
// closed; returns at once when no window is loaded. Returns 0.
int RunMessageLoop();

// The program's end: destroys the window, runs the exit routines and ends the
// process with the exit code. Nothing after it runs.
[[noreturn]] void RunEndRoutine(int exitCode);

}  // namespace mvaddr
