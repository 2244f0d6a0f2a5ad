#pragma once

#include <QSystemTrayIcon>
#include <functional>

#include "text/Text.h"

namespace mvaddr {

// The window's icon in the notification area. It reports the user's clicks as
// event codes: 1 a left click, 2 a double click, 3 a right click or the
// context-menu key. Other clicks are not reported.
class TrayIcon {
  public:
    enum EventCode : int { kClick = 1, kDoubleClick = 2, kContextClick = 3 };

    // iconFile: an icon file (all its images are used); tip "" sets none.
    TrayIcon(const ByteSet& iconFile, const Text& tip, std::function<void(int code)> onEvent);

    void remove();
    bool isShown() const;
    // The icon's images, for tests.
    QIcon icon() const;
    QString toolTip() const;

  private:
    QSystemTrayIcon icon_;
};

}  // namespace mvaddr
