#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWindow>

#include "kit/FormWindow.h"
#include "kit/Label.h"
#include "kit/PictureBox.h"
#include "kit/SuperButton.h"

namespace mvaddr {
namespace {

ByteSet PngOf(const QSize& size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ByteSet(bytes.begin(), bytes.end());
}

// Releases reported by a control: the left button over it counts; another
// button, or a release after the pointer left it, does not.
template <class Control>
void ExpectReleasesReported(Control& control) {
    int releases = 0;
    control.resize(30, 30);
    control.setOnRelease([&releases] { ++releases; });
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&control, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(control.cursor().shape(), Qt::PointingHandCursor);
}

TEST(Controls, LabelsAndPictureBoxesReportALeftReleaseOverThem) {
    Label label;
    ExpectReleasesReported(label);
    PictureBox pictureBox;
    ExpectReleasesReported(pictureBox);
}

TEST(Controls, APictureBoxKeepsTheBytesItWasGiven) {
    PictureBox box;
    const ByteSet png = PngOf({42, 42});
    box.setPicture(png);
    EXPECT_EQ(box.picture(), png);
    const ByteSet garbage{1, 2, 3};
    box.setPicture(garbage);  // shows nothing, does not fail
    EXPECT_EQ(box.picture(), garbage);
    box.grab();
}

TEST(Controls, ASuperButtonReportsClicksAndKeepsItsSelectedStateToItsOwner) {
    SuperButton button;
    button.resize(25, 25);
    button.setIcons(QPixmap::fromImage(QImage(":/absent.png")), QPixmap());
    int clicks = 0;
    button.setOnClick([&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isSelected());
    button.setSelected(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(button.isSelected());
}

TEST(Controls, AFormWindowChangesItsStayOnTopStateInPlace) {
    FormWindow window(200, 100);
    window.move(30, 40);
    window.show();
    const WId nativeWindow = window.winId();
    window.setAlwaysOnTop(true);
    EXPECT_TRUE(window.isAlwaysOnTop());
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    window.setAlwaysOnTop(false);
    EXPECT_FALSE(window.isAlwaysOnTop());
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.winId(), nativeWindow);
    EXPECT_EQ(window.pos(), QPoint(30, 40));
    EXPECT_EQ(window.size(), QSize(200, 100));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

}  // namespace
}  // namespace mvaddr
