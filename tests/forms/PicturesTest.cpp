#include "forms/Pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/FormResources.h"
#include "forms/MainWindowForm.h"
#include "kit/VectorSources.h"

namespace mvaddr {
namespace {

QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage SvgRendering(const QByteArray& svg, const QSize& pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(svg).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QByteArray ResourceContent(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ShownPicture {
    std::string name;
    QByteArray png;
};

// Every picture the main window shows: those its form names, and the
// pictures of the result boxes.
std::vector<ShownPicture> PicturesOfTheWindow() {
    std::vector<ShownPicture> pictures;
    for (const ControlDescription& control : MainWindowForm().controls) {
        for (const char* path : {control.picture, control.selectedPicture}) {
            if (*path != '\0') {
                pictures.push_back({path, ResourceContent(path)});
            }
        }
    }
    for (const ResultPicture result :
         {ResultPicture::Neutral, ResultPicture::Available, ResultPicture::Missing}) {
        const ByteSet bytes = ResultPictureBytes(result);
        pictures.push_back({"result picture " + std::to_string(static_cast<int>(result)),
                            QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<qsizetype>(bytes.size()))});
    }
    return pictures;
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

// On screens of higher density the pictures are rendered from their
// registered SVG sources. Every picture of the window has one, and at 1x it
// shows what the committed PNG shows, differing only in how edges are
// smoothed, so that no screen shows another picture.
TEST(Pictures, EachPictureOfTheWindowHasAVectorSourceShowingTheSame) {
    EnsureFormResources();
    for (const ShownPicture& picture : PicturesOfTheWindow()) {
        const QImage png = Premultiplied(QImage::fromData(picture.png));
        ASSERT_FALSE(png.isNull()) << picture.name;
        const QByteArray svg = VectorSourceOf(picture.png);
        ASSERT_FALSE(svg.isEmpty()) << picture.name << " has no registered vector source";
        const Difference difference = DifferenceOf(png, SvgRendering(svg, png.size()));
        EXPECT_LT(difference.mean, 1.5) << picture.name;
        EXPECT_LT(difference.share, 0.01) << picture.name;
    }
}

}  // namespace
}  // namespace mvaddr
