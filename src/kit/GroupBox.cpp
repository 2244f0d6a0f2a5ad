/*
 * Paints a rounded panel: a 1-pixel line in the line colour over a fill of the same colour at
 * alpha 20 of 255.
 */
#include "kit/GroupBox.h"

#include <QPainter>

namespace mvaddr {
namespace {
constexpr qreal kCornerRadius = 5.0;
constexpr int kTintAlpha = 20;
}  // namespace

GroupBox::GroupBox(QWidget* parent) : QWidget(parent), line_(144, 181, 70) {}

void GroupBox::setLineColour(QRgb argb) {
    line_ = QColor::fromRgba(argb);
    update();
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = line_;
    tint.setAlpha(kTintAlpha);
    painter.setPen(QPen(line_, 1.0));
    painter.setBrush(tint);
    // The half-pixel inset puts the 1-pixel line on pixel centres, so it stays sharp and inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                            kCornerRadius);
}

}  // namespace mvaddr
