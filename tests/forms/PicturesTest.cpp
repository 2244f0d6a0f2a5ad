#include "forms/Pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>

#include "forms/FormResources.h"

namespace mvaddr {
namespace {

QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage SvgRendering(const QString& path, const QSize& pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(path).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

struct Difference {
    double mean = 0;   // mean of each pixel's largest channel difference
    double share = 0;  // share of pixels differing by more than a third
};

Difference DifferenceOf(const QImage& a, const QImage& b) {
    Difference difference;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int largest =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            difference.mean += largest;
            difference.share += largest > 85 ? 1 : 0;
        }
    }
    const double pixels = double(a.width()) * a.height();
    difference.mean /= pixels;
    difference.share /= pixels;
    return difference;
}

// On screens of higher density the pictures are rendered from their SVG
// sources; at 1x those must show what the committed PNGs show, differing only
// in how edges are smoothed, so that no screen shows another picture.
TEST(Pictures, EachSvgSourceShowsWhatItsPng) {
    EnsureFormResources();
    const char* pictures[] = {"WindowBackground", "ResultNeutral",       "ResultAvailable",
                              "ResultMissing",    "PasteButton",         "PasteButtonFilled",
                              "ContactButton",    "ContactButtonFilled", "PinButton",
                              "PinButtonFilled",  "CloseButton",         "CloseButtonFilled"};
    for (const char* picture : pictures) {
        const QString name = QStringLiteral(":/pictures/%1").arg(QLatin1String(picture));
        const QImage png = Premultiplied(QImage(name + ".png"));
        ASSERT_FALSE(png.isNull()) << picture;
        const Difference difference = DifferenceOf(png, SvgRendering(name + ".svg", png.size()));
        EXPECT_LT(difference.mean, 1.5) << picture;
        EXPECT_LT(difference.share, 0.01) << picture;
    }
}

}  // namespace
}  // namespace mvaddr
