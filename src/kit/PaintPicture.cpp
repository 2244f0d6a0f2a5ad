/*
 * Fits a picture whole into a box and centres it. The pixmap is asked for at the fitted size, not
 * the box's, so that a vector rendering matches the pixels drawn.
 */
#include "kit/PaintPicture.h"

namespace mvaddr {

void PaintPictureFitted(QPainter& painter, const QRect& box, const ScalablePicture& picture,
                        qreal ratio) {
    if (picture.isNull() || box.isEmpty()) {
        return;
    }
    const QSize fitted = picture.size().scaled(box.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), fitted);
    target.moveCenter(box.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture.pixmapFor(target.size(), ratio));
}

}  // namespace mvaddr
