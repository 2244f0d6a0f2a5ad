#include "app/TrayDesktop.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace mvaddr {
namespace {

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

}  // namespace

TrayDesktop RealTrayDesktop() {
    return TrayDesktop{
        .hasStatusNotifierHost = StatusNotifierHostRegistered,
        .hasTray = [] { return QSystemTrayIcon::isSystemTrayAvailable(); },
    };
}

}  // namespace mvaddr
