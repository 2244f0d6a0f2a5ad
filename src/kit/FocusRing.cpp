/*
 * Draws a 2-pixel rounded ring just inside a focused control, in the palette's highlight colour,
 * or in white over the accent.
 */
#include "kit/FocusRing.h"

namespace mvaddr {
namespace {
constexpr qreal kLineWidth = 2.0;
constexpr qreal kCornerRadius = 3.0;
// Over the accent colour the ring stands a little inside the face's edge.
constexpr qreal kAccentInset = 2.0;
}  // namespace

void PaintFocusRing(QPainter& painter, const QWidget& control, FocusSurface surface) {
    if (!control.hasFocus()) {
        return;
    }
    const bool onAccent = surface == FocusSurface::Accent;
    const QColor colour =
        onAccent ? QColor(Qt::white) : control.palette().color(QPalette::Highlight);
    // The stroke is centred on its path, so half the line width keeps it inside the rect: the
    // inset is 1 on plain and 3 on accent.
    const qreal inset = kLineWidth / 2 + (onAccent ? kAccentInset : 0.0);
    // Saving and forcing full opacity leaves the caller's painter as it was and keeps the ring
    // opaque.
    painter.save();
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, kLineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(control.rect()).adjusted(inset, inset, -inset, -inset),
                            kCornerRadius, kCornerRadius);
    painter.restore();
}

}  // namespace mvaddr
