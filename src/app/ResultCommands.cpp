#include "app/ResultCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include "app/Globals.h"
#include "app/IgnoringFailures.h"
#include "app/MainWindow.h"
#include "app/Platform.h"
#include "app/ToolTexts.h"
#include "kit/QtText.h"

namespace mvaddr {
namespace {

// The longest single argument Linux hands to a program (MAX_ARG_STRLEN: 32
// pages of 4 KiB, its closing zero included). The desktop's URL handler gets
// the address as one argument, so a longer address cannot be opened.
constexpr qsizetype kLongestOpenableAddress = 128 * 1024 - 1;

bool IsOpenableWebAddress(const Text& address) {
    // An address that long is refused before it is parsed; so is one whose
    // encoded form, the handler's argument, grows beyond the limit.
    if (static_cast<qsizetype>(address.size()) > kLongestOpenableAddress) {
        return false;
    }
    const QUrl url(ToQString(address));
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           url.toEncoded().size() <= kLongestOpenableAddress;
}

}  // namespace

void OnResultPictureClick(Quality quality) {
    CopyAddress(quality, false);
}

void OnResultCaptionClick(Quality quality) {
    IgnoringFailures([quality] {
        const Text address = VideoAddresses().get(quality);
        if (!address.empty()) {
            OpenAddress(address);
        }
    });
}

void CopyAddress(Quality quality, bool fromMenu) {
    IgnoringFailures([quality, fromMenu] {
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
    });
}

void OpenAddressFromMenu(Quality quality) {
    IgnoringFailures([quality] {
        const Text address = VideoAddresses().get(quality);
        if (address.empty()) {
            ShowStatus(Texts().nothingToOpen[IndexOf(quality)]);
            return;
        }
        OpenAddress(address);
    });
}

void OpenAddress(const Text& address) {
    IgnoringFailures([&address] {
        if (IsOpenableWebAddress(address)) {
            ToolPlatform().openAddress(address);
        }
    });
}

}  // namespace mvaddr
