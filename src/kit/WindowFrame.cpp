/*
 * Makes a child widget that tracks its window's size through an event filter and stays lowest in
 * the stacking order. It paints the background stretched over the whole window, and drags the
 * window with the left button, preferring the system move.
 */
#include "kit/WindowFrame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace mvaddr {

WindowFrame::WindowFrame(QWidget* window) : QWidget(window) {
    // The filter must watch the window, not this widget, because only the window's resize tells
    // the frame to grow with it.
    window->installEventFilter(this);
    coverWindow();
}

void WindowFrame::setBackground(const ScalablePicture& background) {
    background_ = background;
    update();
}

void WindowFrame::coverWindow() {
    setGeometry(parentWidget()->rect());
    lower();
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        coverWindow();
    }
    return QWidget::eventFilter(watched, event);
}

void WindowFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), background_.pixmapFor(size(), devicePixelRatioF()));
}

void WindowFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return QWidget::mousePressEvent(event);
    }
    // The window manager moves the window best; where it cannot (no window
    // manager, offscreen), follow the pointer ourselves.
    QWindow* handle = window()->windowHandle();
    if (handle != nullptr && handle->startSystemMove()) {
        return;
    }
    dragging_ = true;
    // Keeps the pointer's offset from the window's corner so the window follows without jumping.
    // For example, a press at global (150,120) on a window at (100,100) keeps (50,20).
    grabOffset_ = event->globalPosition().toPoint() - window()->pos();
}

void WindowFrame::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        window()->move(event->globalPosition().toPoint() - grabOffset_);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void WindowFrame::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace mvaddr
