/*
 * Checks the kit's controls through Qt's test events and accessibility interfaces. Labels and
 * picture boxes report a left release over them, and Space or Enter while focused, through the
 * handler given to setOnRelease; Button and SuperButton report Return, Enter and Space through
 * clicked. Two templated helpers run the same checks on Label and PictureBox. Further tests cover
 * accessible roles and press actions, a picture box keeping its bytes, SuperButton's selected
 * state and FormWindow switching stay-on-top in place.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QAccessibleActionInterface>
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWindow>

#include "kit/Button.h"
#include "kit/FormWindow.h"
#include "kit/Label.h"
#include "kit/PictureBox.h"
#include "kit/SuperButton.h"

namespace mvaddr {
namespace {

// Encodes a plain green image as PNG bytes, a picture the box can decode.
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
    // A 30 by 30 size puts (10, 10) inside the control and (40, 10) outside it.
    control.resize(30, 30);
    control.setOnRelease([&releases] { ++releases; });
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&control, Qt::RightButton, {}, QPoint(10, 10));
    // At x 40 the release lies past the 30-pixel width, as when the pointer left before letting
    // go.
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
    // Bytes that do not decode as a picture are still stored as given.
    const ByteSet garbage{1, 2, 3};
    box.setPicture(garbage);  // shows nothing, does not fail
    EXPECT_EQ(box.picture(), garbage);
    // grab paints the box, so the undecodable bytes go through drawing too.
    box.grab();
}

// The keys that a focused control takes as a click: Space and Enter, each
// press once; other keys, and the keys on a control without a handler, do
// nothing.
template <class Control>
void ExpectKeysClick(Control& control) {
    int releases = 0;
    const auto press = [&control](Qt::Key key, bool held = false) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), held);
        QApplication::sendEvent(&control, &event);
    };
    // Space before any handler is set must do nothing and not fail.
    press(Qt::Key_Space);
    control.setOnRelease([&releases] { ++releases; });
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    // The last argument marks an auto-repeat, so a held key does not click again; of the six
    // presses only Space, Return and Enter after the handler count.
    press(Qt::Key_Return, true);
    press(Qt::Key_A);
    EXPECT_EQ(releases, 3);
}

TEST(Controls, SpaceAndEnterClickAFocusedLabelOrPictureBoxWithAHandler) {
    Label label;
    ExpectKeysClick(label);
    PictureBox pictureBox;
    ExpectKeysClick(pictureBox);
}

TEST(Controls, EnterClicksTheButtonsOncePerPressAsSpaceDoes) {
    Button button;
    SuperButton superButton;
    for (QAbstractButton* control :
         std::initializer_list<QAbstractButton*>{&button, &superButton}) {
        int clicks = 0;
        QObject::connect(control, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        // keyClick sends a press and a release, and each of the three keys must count once.
        QTest::keyClick(control, Qt::Key_Return);
        QTest::keyClick(control, Qt::Key_Enter);
        QTest::keyClick(control, Qt::Key_Space);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(control, &held);
        EXPECT_EQ(clicks, 3);
        // The keyboard alone focuses them: a click leaves the focus where it was.
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
    }
}

// Read in the program through Qt's accessibility interfaces, as the
// accessibility bus hands them to screen readers.
struct AccessibleCase {
    const char* what;
    QWidget* control;
    // Whether the interface offers a press action, and whether running it calls the handler.
    bool clickable;
    QAccessible::Role role;
    QString name;
};

TEST(Controls, LabelsAndPictureBoxesAreLinksAndButtonsThatScreenReadersCanPress) {
    Label caption;
    caption.setText(QString::fromUtf8("标清资源"));
    Label status;
    status.setText(QString::fromUtf8("提示"));
    PictureBox picture;
    picture.setAccessibleName(QString::fromUtf8("复制"));
    PictureBox plainPicture;
    int presses = 0;
    caption.setOnRelease([&presses] { ++presses; });
    picture.setOnRelease([&presses] { ++presses; });
    // A handler turns a label into a link and a picture box into a button; without one they stay
    // static text and a graphic, and the picture box's name comes from setAccessibleName.
    const AccessibleCase cases[] = {
        {"caption", &caption, true, QAccessible::Link, QString::fromUtf8("标清资源")},
        {"status", &status, false, QAccessible::StaticText, QString::fromUtf8("提示")},
        {"picture", &picture, true, QAccessible::Button, QString::fromUtf8("复制")},
        {"plain picture", &plainPicture, false, QAccessible::Graphic, QString()},
    };
    for (const AccessibleCase& c : cases) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(face, nullptr) << c.what;
        EXPECT_EQ(face->role(), c.role) << c.what;
        EXPECT_EQ(face->text(QAccessible::Name), c.name) << c.what;
        QAccessibleActionInterface* actions = face->actionInterface();
        ASSERT_NE(actions, nullptr) << c.what;
        const bool pressable =
            actions->actionNames().contains(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(pressable, c.clickable) << c.what;
        const int before = presses;
        // The press runs on every case, so a control without the action must ignore it.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(presses, before + (c.clickable ? 1 : 0)) << c.what;
    }
}

TEST(Controls, ASuperButtonReportsClicksAndKeepsItsSelectedStateToItsOwner) {
    SuperButton button;
    button.resize(25, 25);
    // The icon resource does not exist, so the button runs with a null pixmap and must still take
    // clicks.
    button.setIcons(QPixmap::fromImage(QImage(":/absent.png")), QPixmap());
    int clicks = 0;
    button.setOnClick([&clicks] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isSelected());
    button.setSelected(true);
    // Clicking never flips the selected state; only setSelected changes it.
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
    // The same native window id shows the flag changed without recreating the window, which also
    // keeps its position, size and frameless flag.
    EXPECT_EQ(window.winId(), nativeWindow);
    EXPECT_EQ(window.pos(), QPoint(30, 40));
    EXPECT_EQ(window.size(), QSize(200, 100));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

}  // namespace
}  // namespace mvaddr
