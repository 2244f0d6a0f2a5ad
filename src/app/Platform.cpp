#include "app/Platform.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/RunTime.h"
#include "kit/QtText.h"

namespace mvaddr {

Platform RealPlatform() {
    return Platform{
        .openAddress =
            [](const Text& address) {
                // The desktop's URL handler (xdg-open), never a shell command line.
                return QDesktopServices::openUrl(QUrl(ToQString(address)));
            },
        .forbidSecondInstance = [] {},
        .endProgram = [](int exitCode) { RunEndRoutine(exitCode); },
    };
}

Platform& ToolPlatform() {
    static Platform platform = RealPlatform();
    return platform;
}

}  // namespace mvaddr
