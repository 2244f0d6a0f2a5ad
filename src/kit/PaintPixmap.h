#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>

namespace mvaddr {

// Draws a picture into a box, scaled smoothly to fit it whole (aspect kept)
// and centred; a null picture draws nothing.
void PaintPixmapFitted(QPainter& painter, const QRect& box, const QPixmap& pixmap);

}  // namespace mvaddr
