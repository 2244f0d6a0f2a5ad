#include "kit/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/LeftRelease.h"
#include "kit/PaintPixmap.h"

namespace mvaddr {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const ByteSet& encoded) {
    encoded_ = encoded;
    pixmap_ = QPixmap();
    if (!pixmap_.loadFromData(encoded_.data(), static_cast<uint>(encoded_.size()))) {
        pixmap_ = QPixmap();
    }
    update();
}

void PictureBox::setOnRelease(std::function<void()> onRelease) {
    onRelease_ = std::move(onRelease);
    setCursor(onRelease_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPixmapFitted(painter, rect(), pixmap_);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (IsLeftReleaseOver(*this, *event) && onRelease_) {
        onRelease_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace mvaddr
