#include "kit/FormWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace mvaddr {

FormWindow::FormWindow(int width, int height) : QWidget(nullptr, Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(width, height);
}

void FormWindow::centreOnScreen() {
    const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (where == nullptr) {
        return;
    }
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(where->geometry().center());
    move(frame.topLeft());
}

bool FormWindow::isAlwaysOnTop() const {
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void FormWindow::setAlwaysOnTop(bool onTop) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // QWidget::setWindowFlags would destroy and recreate the native window
    // (a new id, a flicker, the position lost): record the flags on the widget
    // and hand them to the existing native window instead.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) {
        handle->setFlags(flags);
    }
}

}  // namespace mvaddr
