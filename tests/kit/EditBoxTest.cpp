/*
 * Tests EditBox's input rules, bits that can be combined. Typed characters are checked one at a
 * time, a keyboard paste all at once, and text set by the program not at all. The context menu bit
 * also sets the widget's menu policy, and Enter runs the handler from setOnEnter instead of
 * typing.
 */
#include "kit/EditBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

namespace mvaddr {
namespace {

// All three rules, as an address box uses them.
constexpr int kAddressBoxRules =
    EditBox::kNoContextMenu | EditBox::kNoTypedSpace | EditBox::kNoTypedDoubleByte;

// Types each character as a key press carrying it, the way a keyboard or an
// input method without composition delivers it.
void Type(EditBox& box, const QString& text) {
    for (const QChar c : text) {
        // Key code 0 leaves the character only in the event's text, so the box must decide by the
        // text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
}

struct TypingCase {
    int rules;
    QString typed;
    QString expected;
};

TEST(EditBox, RefusesTypedSpacesAndDoubleByteCharactersByItsRules) {
    // é passes the double-byte rule, while U+3000, a full-width space, is refused by it.
    const TypingCase cases[] = {
        {kAddressBoxRules, "az09./:?&=_-~", "az09./:?&=_-~"},
        {kAddressBoxRules, "a b", "ab"},
        {kAddressBoxRules, QString::fromUtf8("a中b"), "ab"},
        {kAddressBoxRules, QString::fromUtf8("é\u3000"), QString::fromUtf8("é")},
        {EditBox::kNoTypedSpace, QString::fromUtf8("a 中"), QString::fromUtf8("a中")},
        {EditBox::kNoTypedDoubleByte, QString::fromUtf8("a 中"), "a "},
        {0, QString::fromUtf8("a 中"), QString::fromUtf8("a 中")},
    };
    for (const TypingCase& c : cases) {
        EditBox box;
        box.setInputRestriction(c.rules);
        Type(box, c.typed);
        EXPECT_EQ(box.text(), c.expected) << c.typed.toStdString() << " rules " << c.rules;
    }
}

TEST(EditBox, RefusesAKeyboardPasteWholeWhenOneCharacterBreaksARule) {
    const struct {
        QString clipboard;
        QString expected;
    } cases[] = {
        {"/video/12", "x/video/12"},
        {"/video/ 12", "x"},
        {QString::fromUtf8("/视频/12"), "x"},
        {"", "x"},
    };
    for (const auto& c : cases) {
        EditBox box;
        box.setInputRestriction(kAddressBoxRules);
        box.setText("x");
        QGuiApplication::clipboard()->setText(c.clipboard);
        // Ctrl+V and Shift+Insert both paste, so an accepted clipboard lands twice: "/video/12"
        // gives "x/video/12/video/12"; a refused or empty one leaves "x".
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        const QString once = c.expected == "x" ? "x" : c.expected + c.clipboard;
        EXPECT_EQ(box.text(), once) << c.clipboard.toStdString();
    }
}

TEST(EditBox, RestrictsOnlyTheUserNotTheProgram) {
    EditBox box;
    box.setInputRestriction(kAddressBoxRules);
    const Text withSpaceAndLineEnd = "http://a b/\xD6\xD0\r\n";  // "中" in code page 936
    // setContent skips the rules, keeping the space, the two bytes and the line end.
    box.setContent(withSpaceAndLineEnd);
    EXPECT_EQ(box.content(), withSpaceAndLineEnd);
}

TEST(EditBox, TheContextMenuBitRemovesTheRightClickMenu) {
    EditBox box;
    box.setInputRestriction(kAddressBoxRules);
    EXPECT_EQ(box.contextMenuPolicy(), Qt::NoContextMenu);
    // The getter returns the combined bits as they were set.
    EXPECT_EQ(box.inputRestriction(), 800);
    box.setInputRestriction(EditBox::kNoTypedSpace);
    // Dropping the context menu bit restores the default menu.
    EXPECT_EQ(box.contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST(EditBox, EnterRunsItsHandlerOncePerPressAndTypesNothing) {
    const struct {
        Qt::Key key;
        bool held;  // a repeat of a key held down
        int runs;
    } presses[] = {
        {Qt::Key_Return, false, 1},
        {Qt::Key_Enter, false, 1},
        {Qt::Key_Return, true, 0},
        {Qt::Key_Space, false, 0},
    };
    for (const auto& press : presses) {
        EditBox box;
        box.setText("x");
        int runs = 0;
        box.setOnEnter([&runs] { ++runs; });
        QKeyEvent event(QEvent::KeyPress, press.key, Qt::NoModifier, QString(), press.held);
        QApplication::sendEvent(&box, &event);
        EXPECT_EQ(runs, press.runs) << press.key << (press.held ? " held" : "");
        // trimmed allows for the space that Space types in a box without rules.
        EXPECT_EQ(box.text().trimmed(), "x");
    }
}

}  // namespace
}  // namespace mvaddr
