#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "forms/MainWindowForm.h"
#include "forms/Pictures.h"
#include "kit/FormLoader.h"
#include "kit/PictureBox.h"
#include "kit/SuperButton.h"
#include "kit/WindowFrame.h"

namespace mvaddr {
namespace {

// The picture's SVG source rendered straight at `pixels`.
QImage SvgRendering(const char* picture, const QSize& pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture)))
        .render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

// What a control paints on its screen, without the window's background
// colour beneath it.
QImage Shown(QWidget& control) {
    const qreal ratio = control.devicePixelRatioF();
    QPixmap shown(control.size() * ratio);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::transparent);
    control.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    return shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class HighDensityForm : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = LoadForm(MainWindowForm());
        ASSERT_EQ(window_->devicePixelRatioF(), 2.0) << "needs QT_SCALE_FACTOR=2";
    }
    template <class Control>
    Control& control(const char* name) {
        auto* found = window_->control<Control>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    std::unique_ptr<FormWindow> window_;
};

// At twice the density every picture of the window is drawn from its SVG
// source with twice the pixels, not the 1x PNG blown up.
TEST_F(HighDensityForm, TheWindowBackgroundIsRenderedAtTheScreensRatio) {
    EXPECT_EQ(Shown(control<WindowFrame>(form::kWindowFrame)),
              SvgRendering("WindowBackground", {860, 792}));
}

// The icon rendered from its source at `drawn` device pixels, centred in a
// button of `button` device pixels.
QImage IconInButton(const QString& icon, const QSize& drawn, const QSize& button) {
    QImage expected(button, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    const QImage rendered = SvgRendering(icon.toLatin1().constData(), drawn);
    painter.drawImage((button.width() - drawn.width()) / 2, (button.height() - drawn.height()) / 2,
                      rendered);
    return expected;
}

// Both forms of each icon: the plain one, and the filled one of the selected
// state.
TEST_F(HighDensityForm, TheButtonIconsAreRenderedAtTheScreensRatio) {
    struct Case {
        const char* button;
        const char* icon;
        QSize drawn;  // the icon fitted into its button, in device pixels
    };
    const Case cases[] = {{form::kCloseButton, "CloseButton", {50, 50}},
                          {form::kPinButton, "PinButton", {46, 50}},
                          {form::kContactButton, "ContactButton", {34, 34}},
                          {form::kPasteButton, "PasteButton", {50, 56}}};
    for (const Case& c : cases) {
        SuperButton& button = control<SuperButton>(c.button);
        const QString icon = QLatin1String(c.icon);
        EXPECT_EQ(Shown(button), IconInButton(icon, c.drawn, button.size() * 2)) << c.button;
        button.setSelected(true);
        EXPECT_EQ(Shown(button), IconInButton(icon + "Filled", c.drawn, button.size() * 2))
            << c.button;
    }
}

TEST_F(HighDensityForm, TheResultPicturesAreRenderedAtTheScreensRatio) {
    PictureBox& box = control<PictureBox>(form::kHighPicture);
    const struct {
        ResultPicture picture;
        const char* source;
    } cases[] = {{ResultPicture::Neutral, "ResultNeutral"},
                 {ResultPicture::Available, "ResultAvailable"},
                 {ResultPicture::Missing, "ResultMissing"}};
    for (const auto& c : cases) {
        box.setPicture(ResultPictureBytes(c.picture));
        EXPECT_EQ(Shown(box), SvgRendering(c.source, {60, 60})) << c.source;
    }
}

}  // namespace
}  // namespace mvaddr
