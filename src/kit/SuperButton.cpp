#include "kit/SuperButton.h"

#include <QPainter>

#include "kit/PaintPixmap.h"

namespace mvaddr {
namespace {
constexpr double kHoverOpacity = 0.6;
}

SuperButton::SuperButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick_) {
            onClick_();
        }
    });
}

void SuperButton::setIcons(const QPixmap& plain, const QPixmap& filled) {
    plain_ = plain;
    filled_ = filled;
    update();
}

void SuperButton::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void SuperButton::setOnClick(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
}

void SuperButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (selected_ || isDown()) {
        PaintPixmapFitted(painter, rect(), filled_);
        return;
    }
    PaintPixmapFitted(painter, rect(), plain_);
    if (hovered_) {
        painter.setOpacity(kHoverOpacity);
        PaintPixmapFitted(painter, rect(), filled_);
    }
}

void SuperButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SuperButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace mvaddr
