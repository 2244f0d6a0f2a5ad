/*
 * Shows the tool's icon in the notification area through a QSystemTrayIcon and turns its
 * activations into the caller's event codes. The constructor decodes every image of the icon file,
 * sets the tip, connects activation, then shows the icon at once. The host kind is read from the
 * desktop once, while the icon is built. currentHost asks the desktop about a tray on every call,
 * so its answer can change while kind stays fixed.
 */
#include "app/TrayIcon.h"

#include <QBuffer>
#include <QImageReader>

#include "kit/QtText.h"

namespace mvaddr {
namespace {

// Every image the reader can decode goes into one QIcon, so each size in an icon file is kept.
// Images that fail to decode are skipped, so an empty or unreadable file gives an empty icon.
QIcon IconFromFile(const ByteSet& iconFile) {
    QByteArray bytes(reinterpret_cast<const char*>(iconFile.data()),
                     static_cast<qsizetype>(iconFile.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QIcon icon;
    // The loop is do-while so that a file with a single image is still read, since jumpToNextImage
    // is false for it.
    do {
        const QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    } while (reader.jumpToNextImage());
    return icon;
}

// A return of 0 means the reason is not reported; the connected lambda drops it. For example, a
// middle click falls to the default case and reaches no handler.
int EventCodeOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return TrayIcon::kClick;
        case QSystemTrayIcon::DoubleClick:
            return TrayIcon::kDoubleClick;
        case QSystemTrayIcon::Context:
            return TrayIcon::kContextClick;
        default:
            return 0;
    }
}

}  // namespace

// The members are made in declaration order (desktop_, kind_, icon_), so kind_ reads the moved
// desktop and is set before icon_ exists.
TrayIcon::TrayIcon(const ByteSet& iconFile, const Text& tip, std::function<void(int code)> onEvent,
                   TrayDesktop desktop)
    : desktop_(std::move(desktop)),
      kind_(desktop_.hasStatusNotifierHost() ? TrayHost::StatusNotifier : TrayHost::XEmbed) {
    icon_.setIcon(IconFromFile(iconFile));
    icon_.setToolTip(ToQString(tip));
    // The icon is also the connection's context, so the connection ends with it.
    QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                     [onEvent = std::move(onEvent)](QSystemTrayIcon::ActivationReason reason) {
                         const int code = EventCodeOf(reason);
                         if (code != 0 && onEvent) {
                             onEvent(code);
                         }
                     });
    icon_.show();
}

void TrayIcon::remove() {
    icon_.hide();
}

bool TrayIcon::isShown() const {
    return icon_.isVisible();
}

TrayHost TrayIcon::kind() const {
    return kind_;
}

TrayHost TrayIcon::currentHost() const {
    // For example, an XEmbed icon reports None for as long as hasTray answers false, and XEmbed
    // again once a tray returns.
    return desktop_.hasTray() ? kind_ : TrayHost::None;
}

QIcon TrayIcon::icon() const {
    return icon_.icon();
}

QString TrayIcon::toolTip() const {
    return icon_.toolTip();
}

}  // namespace mvaddr
