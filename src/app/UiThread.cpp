/*
 * Queues a call on the application object, so Qt runs it from that object's event loop. When no
 * application exists, the call is dropped without running.
 */
#include "app/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace mvaddr {

void PostToUiThread(std::function<void()> call) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

}  // namespace mvaddr
