// A minimal StatusNotifier watcher with a tray host of its own, for tests of
// tray icons on D-Bus. It owns org.kde.StatusNotifierWatcher on the session
// bus and serves /StatusNotifierWatcher, introspection included (Qt reads
// IsStatusNotifierHostRegistered through it). Each item is listed as
// "UNIQUE-NAME/PATH" of the connection that registered it, and leaves the
// list when that connection leaves the bus. It runs until it is ended.
//   sni_watcher
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <cstdio>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");

class Watcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

  public:
    explicit Watcher(const QDBusConnection& bus)
        : owners_(QString(), bus, QDBusServiceWatcher::WatchForUnregistration) {
        connect(&owners_, &QDBusServiceWatcher::serviceUnregistered, this, &Watcher::dropItemsOf);
    }

    QStringList registeredItems() const { return items_; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

  public Q_SLOTS:
    // service: a bus name (the item sits at /StatusNotifierItem) or an
    // object path on the caller's connection.
    void RegisterStatusNotifierItem(const QString& service) {
        const QString sender = message().service();
        const QString path = service.startsWith(QLatin1Char('/')) ? service : kItemPath;
        const QString item = sender + path;
        if (!items_.contains(item)) {
            items_.append(item);
            owners_.addWatchedService(sender);
            std::printf("item %s\n", qPrintable(item));
            std::fflush(stdout);
            Q_EMIT StatusNotifierItemRegistered(item);
        }
    }

    // This watcher counts as a host already; further hosts change nothing.
    void RegisterStatusNotifierHost(const QString& service) { Q_UNUSED(service); }

  Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

  private:
    void dropItemsOf(const QString& sender) {
        const QString prefix = sender + QLatin1Char('/');
        for (qsizetype i = items_.size() - 1; i >= 0; --i) {
            if (items_[i].startsWith(prefix)) {
                const QString item = items_.takeAt(i);
                Q_EMIT StatusNotifierItemUnregistered(item);
            }
        }
        owners_.removeWatchedService(sender);
    }

    QStringList items_;
    QDBusServiceWatcher owners_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "sni_watcher: no session bus\n");
        return 1;
    }
    Watcher watcher(bus);
    if (!bus.registerObject(kPath, &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(kService)) {
        std::fprintf(stderr, "sni_watcher: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}

#include "sni_watcher.moc"
