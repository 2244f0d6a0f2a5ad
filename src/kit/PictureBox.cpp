/*
 * Keeps the encoded bytes given to setPicture alongside the picture decoded from them, and paints
 * that picture fitted to the widget with a focus ring over it. A left-button release over the box,
 * an activation key or click() all lead to the same single release handler.
 */
#include "kit/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/ControlAccessibility.h"
#include "kit/FocusRing.h"
#include "kit/KeyActivation.h"
#include "kit/LeftRelease.h"
#include "kit/PaintPicture.h"

namespace mvaddr {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    EnsureControlAccessibility();
}

void PictureBox::setPicture(const ByteSet& encoded) {
    // The bytes are kept before decoding, so picture() returns them even when they fail to decode
    // and the box draws nothing.
    encoded_ = encoded;
    shown_ = ScalablePicture::FromBytes(QByteArray(reinterpret_cast<const char*>(encoded_.data()),
                                                   static_cast<qsizetype>(encoded_.size())));
    update();
}

void PictureBox::setOnRelease(std::function<void()> onRelease) {
    onRelease_ = std::move(onRelease);
    setCursor(onRelease_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPictureFitted(painter, rect(), shown_, devicePixelRatioF());
    PaintFocusRing(painter, *this);
}

void PictureBox::click() {
    if (onRelease_) {
        onRelease_();
    }
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (!RunOncePerPress(*event, IsActivationKey(*event), onRelease_)) {
        QWidget::keyPressEvent(event);
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (IsLeftReleaseOver(*this, *event) && onRelease_) {
        onRelease_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace mvaddr
