/*
 * Draws a pixmap at the largest aspect-kept size inside the box, centred. For example, a 200×100
 * pixmap in a 100×100 box becomes 100×50, with 25-pixel bands above and below.
 */
#include "kit/PaintPixmap.h"

namespace mvaddr {

void PaintPixmapFitted(QPainter& painter, const QRect& box, const QPixmap& pixmap) {
    if (pixmap.isNull() || box.isEmpty()) {
        return;
    }
    const QSize fitted = pixmap.size().scaled(box.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(box.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap);
}

}  // namespace mvaddr
