/*
 * Paints an icon button from two pictures according to its selected, pressed and hovered state,
 * and forwards QAbstractButton's clicked signal to an optional callback. Hover is tracked through
 * enter and leave events and only triggers a repaint. The selected state changes only through
 * setSelected.
 */
#include "kit/SuperButton.h"

#include <QPainter>

#include "kit/FocusRing.h"
#include "kit/KeyActivation.h"
#include "kit/PaintPicture.h"

namespace mvaddr {
namespace {
constexpr double kHoverOpacity = 0.6;
}

SuperButton::SuperButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // With NoFocus, neither Tab nor a click gives the button keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick_) {
            onClick_();
        }
    });
}

void SuperButton::setIcons(const ScalablePicture& plain, const ScalablePicture& filled) {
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
    const qreal ratio = devicePixelRatioF();
    // While selected or held down, only the filled picture is drawn, with the accent-surface ring,
    // and hover makes no difference.
    if (selected_ || isDown()) {
        PaintPictureFitted(painter, rect(), filled_, ratio);
        PaintFocusRing(painter, *this, FocusSurface::Accent);
        return;
    }
    PaintPictureFitted(painter, rect(), plain_, ratio);
    if (hovered_) {
        // Hovering lays the filled picture over the plain one at 60% opacity.
        painter.setOpacity(kHoverOpacity);
        PaintPictureFitted(painter, rect(), filled_, ratio);
    }
    PaintFocusRing(painter, *this);
}

void SuperButton::keyPressEvent(QKeyEvent* event) {
    if (!ClickOnEnter(*this, *event)) {
        QAbstractButton::keyPressEvent(event);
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
