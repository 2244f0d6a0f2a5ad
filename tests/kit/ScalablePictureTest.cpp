/*
 * Checks ScalablePicture, which pairs a raster pixmap with an optional SVG source and, through
 * pixmapFor, chooses what to draw for a box and a device pixel ratio. At ratio 1, or with no
 * usable source, it returns the raster itself. Otherwise it renders the source at box times ratio
 * pixels and keeps that rendering until the box or the ratio changes. AddVectorSource registers a
 * source for given image bytes, FromBytes picks it up, and registering an empty source removes it.
 * The controls built from such pictures are checked to draw the raster at ratio 1.
 */
#include "kit/ScalablePicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "kit/PictureBox.h"
#include "kit/SuperButton.h"
#include "kit/VectorSources.h"
#include "kit/WindowFrame.h"

namespace mvaddr {
namespace {

// A picture whose raster and vector source differ in colour, so that what is
// drawn tells which of the two it came from: a red raster of 20 x 10 and a
// blue source of the same shape.
QByteArray RedPng() {
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The PNG is encoded in memory only, so FromBytes and AddVectorSource can key on exactly these
    // bytes.
    return bytes;
}

const QByteArray kBlueSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
    R"(<rect width="20" height="10" fill="#0000ff"/></svg>)";

QRgb CentreOf(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    // Sampling the centre reads a pixel well inside the filled shape, away from the edges.
    return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(ScalablePicture, AtRatioOneItIsItsRasterElsewhereItsSourceRenderedWithTheScreensPixels) {
    const QPixmap raster = QPixmap::fromImage(QImage::fromData(RedPng()));
    const ScalablePicture picture(raster, kBlueSvg);
    EXPECT_EQ(picture.size(), QSize(20, 10));
    // An equal cacheKey means the raster pixmap itself is returned. At ratio 1 the requested box
    // of 40 x 20 does not resize it.
    EXPECT_EQ(picture.pixmapFor({40, 20}, 1.0).cacheKey(), raster.cacheKey());
    const struct {
        QSize box;
        qreal ratio;
        QSize pixels;
    } cases[] = {{{20, 10}, 2.0, {40, 20}}, {{10, 5}, 2.0, {20, 10}}, {{20, 10}, 1.25, {25, 13}}};
    for (const auto& c : cases) {
        const QPixmap drawn = picture.pixmapFor(c.box, c.ratio);
        EXPECT_EQ(drawn.size(), c.pixels) << c.ratio;
        // With the ratio set on the pixmap, its logical size equals the box again.
        EXPECT_EQ(drawn.devicePixelRatio(), c.ratio);
        EXPECT_EQ(CentreOf(drawn), qRgb(0, 0, 255)) << c.ratio;
    }
}

TEST(ScalablePicture, KeepsItsRenderingUntilTheBoxOrTheRatioChanges) {
    const ScalablePicture picture(QPixmap::fromImage(QImage::fromData(RedPng())), kBlueSvg);
    const qint64 first = picture.pixmapFor({20, 10}, 2.0).cacheKey();
    // The same box and ratio return the cached rendering unchanged.
    EXPECT_EQ(picture.pixmapFor({20, 10}, 2.0).cacheKey(), first);
    EXPECT_NE(picture.pixmapFor({20, 10}, 1.5).cacheKey(), first);
    // 10 x 1.5 = 15, and 5 x 1.5 = 7.5 becomes 8.
    EXPECT_EQ(picture.pixmapFor({10, 5}, 1.5).size(), QSize(15, 8));
}

TEST(ScalablePicture, WithoutAUsableSourceTheRasterIsDrawnAtEveryRatio) {
    const QPixmap raster = QPixmap::fromImage(QImage::fromData(RedPng()));
    // An empty source and a truncated one are both unusable, so the raster comes back at ratio 2
    // as well.
    for (const QByteArray& svg : {QByteArray(), QByteArray("<svg")}) {
        const ScalablePicture picture(raster, svg);
        EXPECT_EQ(picture.pixmapFor({20, 10}, 2.0).cacheKey(), raster.cacheKey());
    }
    // Bytes that decode to no image, and a resource path with no file, both give a null picture.
    EXPECT_TRUE(ScalablePicture::FromBytes("not a picture").isNull());
    EXPECT_TRUE(ScalablePicture::FromFile(":/absent.png").isNull());
}

TEST(ScalablePicture, BytesBringTheSourceRegisteredForThem) {
    const QByteArray png = RedPng();
    EXPECT_FALSE(ScalablePicture::FromBytes(png).hasVectorSource());
    // The registration is keyed by the PNG bytes, so a later FromBytes of the same bytes finds the
    // blue source.
    AddVectorSource(png, kBlueSvg);
    const ScalablePicture picture = ScalablePicture::FromBytes(png);
    EXPECT_EQ(picture.size(), QSize(20, 10));
    EXPECT_EQ(CentreOf(picture.pixmapFor({20, 10}, 2.0)), qRgb(0, 0, 255));
    // Registering an empty source removes the registration for these bytes.
    AddVectorSource(png, QByteArray());
    EXPECT_FALSE(ScalablePicture::FromBytes(png).hasVectorSource());
}

QImage Rendered(QWidget& control) {
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent means a red pixel can only come from the control's own painting.
    image.fill(Qt::transparent);
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// On a screen of ratio 1 the controls draw the raster, as they always did;
// the source is only for denser screens.
TEST(ScalablePicture, ControlsOnAScreenOfRatioOneDrawTheRaster) {
    const QByteArray png = RedPng();
    AddVectorSource(png, kBlueSvg);
    const ScalablePicture picture = ScalablePicture::FromBytes(png);
    ASSERT_TRUE(picture.hasVectorSource());

    PictureBox box;
    box.resize(20, 10);
    // The picture box gets raw bytes rather than a ScalablePicture, so it reaches the registered
    // source through those bytes.
    box.setPicture(ByteSet(png.begin(), png.end()));
    SuperButton button;
    button.resize(20, 10);
    button.setIcons(picture, picture);
    QWidget window;
    window.resize(20, 10);
    WindowFrame frame(&window);
    frame.setBackground(picture);
    for (QWidget* control : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&button),
                             static_cast<QWidget*>(&frame)}) {
        ASSERT_EQ(control->devicePixelRatioF(), 1.0);
        const QImage drawn = Rendered(*control);
        // Red at both corners, (0, 0) and (19, 9), shows that the raster was drawn rather than the
        // blue source.
        EXPECT_EQ(drawn.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(drawn.pixel(19, 9), qRgb(255, 0, 0));
    }
    // Registrations are shared by the whole process, so this one is removed before the next test
    // runs.
    AddVectorSource(png, QByteArray());
}

}  // namespace
}  // namespace mvaddr
