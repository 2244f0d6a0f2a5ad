#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace mvaddr {

// A picture that stays sharp at any device pixel ratio. Its size, in
// device-independent pixels, is that of its raster image. At ratio 1 it is
// drawn from that raster, pixel for pixel as it was made. At any other ratio,
// when it has a vector source (SVG), the source is rendered with the screen's
// own pixels at the size the picture is drawn at; without one the raster is
// scaled. Used on the user-interface thread, like every QPixmap.
class ScalablePicture {
  public:
    ScalablePicture() = default;
    // A raster picture alone (a null pixmap is an empty picture).
    ScalablePicture(QPixmap raster);  // implicit: every raster is a picture
    ScalablePicture(QPixmap raster, QByteArray svg);

    // Decodes raster bytes (PNG, JPEG, ...) and takes the vector source
    // registered for them (VectorSources.h); bytes that do not decode give an
    // empty picture.
    static ScalablePicture FromBytes(const QByteArray& encoded);
    // Reads a file or Qt resource and decodes it as FromBytes does.
    static ScalablePicture FromFile(const QString& path);

    bool isNull() const { return raster_.isNull(); }
    QSize size() const { return raster_.size(); }
    bool hasVectorSource() const { return !svg_.isEmpty(); }

    // The pixmap to draw into a box of `box` device-independent pixels on a
    // device of pixel ratio `ratio`: at ratio 1, or without a vector source,
    // the raster (to be scaled into the box); else the source rendered at
    // `box` times `ratio` pixels, with that device pixel ratio. The last
    // rendering is kept, so repainting costs nothing more.
    QPixmap pixmapFor(const QSize& box, qreal ratio) const;

  private:
    QPixmap rendered(const QSize& box, qreal ratio) const;

    QPixmap raster_;
    QByteArray svg_;
    struct Rendering {
        QSize box;
        qreal ratio = 0;
        QPixmap pixmap;
    };
    mutable Rendering last_;
};

}  // namespace mvaddr
