#pragma once

#include <QPainter>
#include <QRect>

#include "kit/ScalablePicture.h"

namespace mvaddr {

// Draws a picture into a box, scaled smoothly to fit it whole (aspect kept)
// and centred, with the pixels of a device of pixel ratio `ratio` (the
// widget's devicePixelRatioF()); an empty picture draws nothing.
void PaintPictureFitted(QPainter& painter, const QRect& box, const ScalablePicture& picture,
                        qreal ratio);

}  // namespace mvaddr
