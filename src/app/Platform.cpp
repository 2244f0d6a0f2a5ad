#include "app/Platform.h"

#include <QDesktopServices>
#include <QUrl>

#include "kit/QtText.h"
#include "sysui/SingleInstance.h"

namespace mvaddr {

Platform RealPlatform() {
    return Platform{
        .openAddress =
            [](const Text& address) {
                // The desktop's URL handler (xdg-open), never a shell command line.
                return QDesktopServices::openUrl(QUrl(ToQString(address)));
            },
        .forbidSecondInstance =
            [] {
                // No message; the running copy's window comes to the front.
                ForbidSecondInstance(Text("Corvalent"), false, std::nullopt, std::nullopt, true);
            },
        .endProgram = [](int exitCode) { EndProgram(exitCode); },
        .trayDesktop = RealTrayDesktop(),
    };
}

Platform& ToolPlatform() {
    static Platform platform = RealPlatform();
    return platform;
}

}  // namespace mvaddr
