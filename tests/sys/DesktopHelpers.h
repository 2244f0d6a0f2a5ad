#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "sys/WindowId.h"

namespace mvaddr::test {

// One window_helper process and the windows it opened, in order.
struct HelperWindows {
    std::unique_ptr<ChildProcess> process;
    std::vector<WindowId> windows;

    ProcessId Pid() const { return static_cast<ProcessId>(process->Pid()); }
};

// Starts window_helper with windows given as {title, class, state} triples;
// the windows are in their states when this returns.
HelperWindows OpenWindows(const std::vector<std::vector<std::string>>& windows);

// What xdotool and xprop say about the desktop.
WindowId ActiveWindow();
std::string PropertyText(WindowId window, const std::string& property);
bool IsMapped(WindowId window);
// The root window of the display.
WindowId RootWindowId();
// Writes a property of 32-bit values (type CARDINAL) onto the window.
void SetProperty32(WindowId window, const std::string& property,
                   const std::vector<WindowId>& values);
// Writes a property of text (type STRING) onto the window.
void SetStringProperty(WindowId window, const std::string& property, const std::string& text);

// A visible window named exactly `title` (UTF-8) once one is there; 0 when
// none came within 10 s.
WindowId WaitForVisibleWindow(const std::string& title);
// Waits for a visible window named exactly `title` (UTF-8), activates it and
// runs the xdotool commands `keys` ("key Return") on it; gives the window, 0
// when none came within 10 s.
WindowId PressKeysInWindow(const std::string& title, const std::string& keys);
// The xdotool commands that press Alt with `letter`, slowly enough for Qt.
std::string AltKey(char letter);

}  // namespace mvaddr::test
