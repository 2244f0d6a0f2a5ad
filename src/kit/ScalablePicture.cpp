/*
 * Builds pictures from raster bytes plus any registered SVG source. It hands painters either the
 * raster or an SVG rendering at the device's own pixel count, and keeps the latest rendering in a
 * mutable cache so const painting calls can reuse it.
 */
#include "kit/ScalablePicture.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <utility>

#include "kit/VectorSources.h"

namespace mvaddr {

ScalablePicture::ScalablePicture(QPixmap raster) : raster_(std::move(raster)) {}

ScalablePicture::ScalablePicture(QPixmap raster, QByteArray svg)
    : raster_(std::move(raster)), svg_(std::move(svg)) {}

ScalablePicture ScalablePicture::FromBytes(const QByteArray& encoded) {
    QPixmap raster;
    if (!raster.loadFromData(encoded)) {
        return {};
    }
    return ScalablePicture(std::move(raster), VectorSourceOf(encoded));
}

ScalablePicture ScalablePicture::FromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return FromBytes(file.readAll());
}

QPixmap ScalablePicture::pixmapFor(const QSize& box, qreal ratio) const {
    // The raster goes out unrendered, for the painter to scale, in three cases: there is no
    // source, the ratio is 1 within qFuzzyCompare, or the box is empty.
    if (svg_.isEmpty() || qFuzzyCompare(ratio, 1.0) || box.isEmpty()) {
        return raster_;
    }
    // Only one rendering is cached; a different box or ratio replaces it.
    if (last_.box != box || !qFuzzyCompare(last_.ratio, ratio)) {
        last_ = Rendering{box, ratio, rendered(box, ratio)};
    }
    return last_.pixmap;
}

QPixmap ScalablePicture::rendered(const QSize& box, qreal ratio) const {
    QSvgRenderer renderer(svg_);
    if (!renderer.isValid()) {
        return raster_;
    }
    // A 40×20 box at ratio 1.5 renders 60×30 device pixels; setting that ratio on the pixmap makes
    // it draw as 40×20.
    const QSize pixels(qRound(box.width() * ratio), qRound(box.height() * ratio));
    if (pixels.isEmpty()) {
        return raster_;
    }
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace mvaddr
