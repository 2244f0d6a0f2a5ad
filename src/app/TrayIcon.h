#pragma once

#include <QSystemTrayIcon>
#include <functional>

#include "app/TrayDesktop.h"
#include "text/Text.h"

namespace mvaddr {

// What shows the tool's tray icon on this desktop.
enum class TrayHost {
    None,            // no tray: the icon is not on screen
    XEmbed,          // a tray panel that embeds the icon's own X window
    StatusNotifier,  // a StatusNotifier host that draws the icon from D-Bus
};

// The window's icon in the notification area. It reports the user's clicks as
// event codes: 1 a left click, or the activation a StatusNotifier host sends
// for one; 2 a double click; 3 a right click, the context-menu key or the
// host's context-menu request. Other clicks are not reported.
class TrayIcon {
  public:
    enum EventCode : int { kClick = 1, kDoubleClick = 2, kContextClick = 3 };

    // iconFile: an icon file (all its images are used); tip "" sets none.
    // desktop: what the desktop offers the icon.
    TrayIcon(const ByteSet& iconFile, const Text& tip, std::function<void(int code)> onEvent,
             TrayDesktop desktop);

    void remove();
    bool isShown() const;
    // The kind of host the icon is made for: StatusNotifier when the session
    // bus had a StatusNotifier host as the icon was made, XEmbed otherwise.
    // It stays so for the icon's life.
    TrayHost kind() const;
    // The host that shows the icon now: its kind, or None while the desktop
    // has no tray at all.
    TrayHost currentHost() const;
    // The icon's images, for tests.
    QIcon icon() const;
    QString toolTip() const;

  private:
    TrayDesktop desktop_;
    // Set before icon_ is made, from the same facts Qt then reads.
    TrayHost kind_;
    QSystemTrayIcon icon_;
};

}  // namespace mvaddr
