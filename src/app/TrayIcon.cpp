#include "app/TrayIcon.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QGuiApplication>
#include <QImageReader>

#include "kit/QtText.h"

namespace mvaddr {
namespace {

QIcon IconFromFile(const ByteSet& iconFile) {
    QByteArray bytes(reinterpret_cast<const char*>(iconFile.data()),
                     static_cast<qsizetype>(iconFile.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QIcon icon;
    do {
        const QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    } while (reader.jumpToNextImage());
    return icon;
}

// Qt puts a tray icon on D-Bus, in place of an XEmbed window, when the
// session bus has a StatusNotifier watcher with a registered host at the
// moment the first icon is made, and keeps that choice for the whole process.
// This asks the bus the same question, through the watcher's introspected
// property, once, before the first icon is made. Only the desktop platforms
// (X11 and Wayland) have a D-Bus tray; elsewhere the bus is not asked.
bool StatusNotifierHostRegistered() {
    static const bool registered = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
            return false;
        }
        const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
        QDBusInterface host(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher,
                            QDBusConnection::sessionBus());
        return host.isValid() && host.property("IsStatusNotifierHostRegistered").toBool();
    }();
    return registered;
}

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

TrayIcon::TrayIcon(const ByteSet& iconFile, const Text& tip, std::function<void(int code)> onEvent)
    : kind_(StatusNotifierHostRegistered() ? TrayHost::StatusNotifier : TrayHost::XEmbed) {
    icon_.setIcon(IconFromFile(iconFile));
    icon_.setToolTip(ToQString(tip));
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
    return assumedHost_.value_or(kind_);
}

TrayHost TrayIcon::currentHost() const {
    if (assumedHost_) {
        return *assumedHost_;
    }
    return QSystemTrayIcon::isSystemTrayAvailable() ? kind_ : TrayHost::None;
}

void TrayIcon::assumeHost(TrayHost host) {
    assumedHost_ = host;
}

QIcon TrayIcon::icon() const {
    return icon_.icon();
}

QString TrayIcon::toolTip() const {
    return icon_.toolTip();
}

}  // namespace mvaddr
