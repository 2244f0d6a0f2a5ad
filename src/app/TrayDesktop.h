#pragma once

#include <functional>

namespace mvaddr {

// What the desktop offers the tray icon: the icon asks these as it is made
// and whenever it needs to know whether it is on screen. The real desktop
// answers from the session bus and Qt; tests answer for a desktop of their
// choosing.
struct TrayDesktop {
    // Whether the session bus has a registered StatusNotifier host, so that
    // Qt puts the icon on D-Bus in place of an XEmbed window.
    std::function<bool()> hasStatusNotifierHost;
    // Whether a tray shows icons now.
    std::function<bool()> hasTray;
};

TrayDesktop RealTrayDesktop();

}  // namespace mvaddr
