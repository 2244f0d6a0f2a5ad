#include "kit/FormWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "kit/KeyActivation.h"

#include "sys/DisplayConnection.h"

namespace mvaddr {
namespace {

bool OnX11() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

}  // namespace

FormWindow::FormWindow(int width, int height) : QWidget(nullptr, Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(width, height);
}

FormWindow::~FormWindow() = default;

// Sets the state on the X window directly: a shown or minimised window through
// a request to the window manager, a hidden one in the property the window
// manager reads when the window is mapped again. Does nothing before the window
// has its native window.
void FormWindow::setX11AboveState(bool above) {
    const WId window = internalWinId();
    if (window == 0) {
        return;
    }
    if (!display_ || !display_->IsOpen()) {
        display_ = std::make_unique<DisplayConnection>();
    }
    const auto id = static_cast<WindowId>(window);
    if (display_->ShowState(id) == WindowShowState::Hidden) {
        display_->PresetStaysOnTop(id, above);
    } else {
        display_->RequestStaysOnTop(id, above);
    }
    // Qt's connection maps the window next; the state is in place by then.
    display_->Sync();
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
    return alwaysOnTop_;
}

void FormWindow::setAlwaysOnTop(bool onTop) {
    alwaysOnTop_ = onTop;
    if (OnX11()) {
        // Qt's xcb platform destroys and recreates the native window at the
        // next show after Qt::WindowStaysOnTopHint changed (a new window id
        // for the window manager and the taskbar each time): the state is
        // kept at the X level instead, and Qt's flags stay as they are.
        setX11AboveState(onTop);
        return;
    }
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

void FormWindow::setOnEscape(std::function<void()> onEscape) {
    onEscape_ = std::move(onEscape);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (!RunOncePerPress(*event, event->key() == Qt::Key_Escape, onEscape_)) {
        QWidget::keyPressEvent(event);
    }
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends this event just before it maps the window. The window manager
    // drops the state of a window it no longer manages (a hidden one, or one
    // not yet shown), so it is set again for each show.
    if (alwaysOnTop_ && OnX11() && !event->spontaneous()) {
        setX11AboveState(true);
    }
}

}  // namespace mvaddr
