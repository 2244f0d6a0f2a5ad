#include "sys/BringWindowToFront.h"

#include "sys/DisplayConnection.h"

namespace mvaddr {

void BringWindowToFront(WindowId window, std::optional<bool> stayOnTop) {
    DisplayConnection display;
    const WindowShowState state = display.ShowState(window);
    if (state == WindowShowState::Missing) {
        return;
    }
    const bool above = stayOnTop.value_or(false);
    if (state == WindowShowState::Hidden) {
        // The window manager reads the state of a withdrawn window when the
        // window is mapped again.
        display.PresetStaysOnTop(window, above);
    }
    if (state != WindowShowState::Shown) {
        display.Map(window);
    }
    display.Activate(window);
    if (state != WindowShowState::Hidden) {
        display.RequestStaysOnTop(window, above);
    }
    display.Sync();
}

}  // namespace mvaddr
