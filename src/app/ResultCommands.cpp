#include "app/ResultCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/Platform.h"
#include "app/ToolTexts.h"
#include "kit/QtText.h"

namespace mvaddr {
namespace {

bool IsWebAddress(const Text& address) {
    const QUrl url(ToQString(address));
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

}  // namespace

void OnResultPictureClick(Quality quality) {
    CopyAddress(quality, false);
}

void OnResultCaptionClick(Quality quality) {
    const Text address = VideoAddresses().get(quality);
    if (!address.empty()) {
        OpenAddress(address);
    }
}

void CopyAddress(Quality quality, bool fromMenu) {
    const Text address = VideoAddresses().get(quality);
    if (address.empty()) {
        if (fromMenu) {
            ShowStatus(Texts().nothingToCopy[IndexOf(quality)]);
        }
        return;
    }
    // Shown whether or not the clipboard took the text.
    QGuiApplication::clipboard()->setText(ToQString(address));
    ShowStatus(Texts().copied[IndexOf(quality)]);
}

void OpenAddressFromMenu(Quality quality) {
    const Text address = VideoAddresses().get(quality);
    if (address.empty()) {
        ShowStatus(Texts().nothingToOpen[IndexOf(quality)]);
        return;
    }
    OpenAddress(address);
}

void OpenAddress(const Text& address) {
    if (IsWebAddress(address)) {
        ToolPlatform().openAddress(address);
    }
}

}  // namespace mvaddr
