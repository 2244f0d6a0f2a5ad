/*
 * Checks that LoadForm turns a FormDescription into a window holding one control per entry, looked
 * up by name and kind through control<T>. Each control sits in its named parent at its listed
 * geometry. SmallForm lists a member before its group, a button whose parent does not exist, and a
 * frame last, so the tests can check that list order decides neither parenting nor stacking. Each
 * test loads a fresh window from SmallForm and may add a tab order and a focus colour first.
 */
#include "kit/FormLoader.h"

#include <gtest/gtest.h>

#include "kit/Button.h"
#include "kit/EditBox.h"
#include "kit/GroupBox.h"
#include "kit/Label.h"
#include "kit/WindowFrame.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace mvaddr {
namespace {

// A member listed before its group, one whose parent does not exist, and a
// frame listed last, as form designers store them.
FormDescription SmallForm() {
    using enum ControlKind;
    // The frame gives no position and a size of 60 x 60, smaller than the 200 x 120 window, yet
    // the second test expects it to fill the window.
    return FormDescription{
        .name = "form",
        .width = 200,
        .height = 120,
        .title = "",
        .controls = {
            {.name = "caption",
             .kind = Label,
             .left = 4,
             .top = 5,
             .width = 50,
             .height = 20,
             .parent = "group",
             .text = "标清资源",
             .look = {.centred = true}},
            {.name = "group", .kind = GroupBox, .left = 10, .top = 60, .width = 120, .height = 50},
            {.name = "stray",
             .kind = Button,
             .left = 1,
             .top = 2,
             .width = 30,
             .height = 20,
             .parent = "nowhere",
             .text = "go"},
            {.name = "box",
             .kind = EditBox,
             .left = 10,
             .top = 10,
             .width = 150,
             .height = 24,
             .text = "http://x/"},
            {.name = "frame", .kind = WindowFrame, .width = 60, .height = 60},
        }};
}

TEST(FormLoader, CreatesEachControlInItsParentAtItsPlace) {
    const auto window = LoadForm(SmallForm());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(200, 120));
    EXPECT_EQ(window->objectName(), "form");

    auto* group = window->control<GroupBox>("group");
    auto* caption = window->control<Label>("caption");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(caption, nullptr);
    // Caption is listed before group but still ends up inside it, so parents are resolved
    // regardless of where they appear in the list.
    EXPECT_EQ(caption->parentWidget(), group);
    // The geometry is relative to the group, which sits at (10, 60), so the caption's top left
    // lies at (14, 65) in the window.
    EXPECT_EQ(caption->geometry(), QRect(4, 5, 50, 20));
    EXPECT_EQ(caption->text(), QString::fromUtf8("标清资源"));
    // The same caption answers with a QString through text() and with the listed bytes through
    // content().
    EXPECT_EQ(caption->content(), "\xB1\xEA\xC7\xE5\xD7\xCA\xD4\xB4");
    EXPECT_TRUE(caption->alignment().testFlag(Qt::AlignHCenter));

    auto* stray = window->control<Button>("stray");
    ASSERT_NE(stray, nullptr);
    // "nowhere" names no control, so the button falls back to the window as its parent.
    EXPECT_EQ(stray->parentWidget(), window.get());
    EXPECT_EQ(window->control<EditBox>("box")->content(), "http://x/");
    // Asking for the wrong kind finds nothing.
    EXPECT_EQ(window->control<Button>("box"), nullptr);
}

TEST(FormLoader, TheFrameCoversTheWindowBeneathTheOtherControls) {
    const auto window = LoadForm(SmallForm());
    auto* frame = window->control<WindowFrame>("frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), window->rect());
    // (100, 20) lies inside both the box (10..159, 10..33) and the frame, and the box wins, so the
    // frame is stacked beneath even though it was listed last.
    EXPECT_EQ(window->childAt(100, 20), window->control<EditBox>("box"));
    // (190, 110) is outside the box and the group (10..129, 60..109), so only the frame is there.
    EXPECT_EQ(window->childAt(190, 110), frame);
}

// The control Tab moves to from `control`: the next one in the focus chain
// that takes the focus from the keyboard.
QWidget* NextTabStop(QWidget* control) {
    QWidget* next = control->nextInFocusChain();
    // The loop stops on coming back to `control`, so a chain with no other tab stop returns the
    // control itself. StrongFocus includes the TabFocus bit, so a control with StrongFocus counts
    // as a stop.
    while (next != control && (next->focusPolicy() & Qt::TabFocus) == 0) {
        next = next->nextInFocusChain();
    }
    return next;
}

TEST(FormLoader, TheTabOrderLetsTheKeyboardReachTheListedControlsInTurn) {
    FormDescription form = SmallForm();
    // The list includes the label, which takes no focus of its own; the test expects it to become
    // a tab stop anyway.
    form.tabOrder = {"box", "stray", "caption"};
    form.focusColour = 0xFF669900;
    const auto window = LoadForm(form);
    auto* box = window->control<EditBox>("box");
    auto* stray = window->control<Button>("stray");
    auto* caption = window->control<Label>("caption");
    // The first name in tabOrder holds the focus once the window is loaded.
    EXPECT_EQ(window->focusWidget(), box);
    EXPECT_EQ(NextTabStop(box), stray);
    EXPECT_EQ(NextTabStop(stray), caption);
    // After the last listed control, Tab wraps round to the first.
    EXPECT_EQ(NextTabStop(caption), box);
    // A click still focuses the edit box alone.
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(stray->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(caption->focusPolicy(), Qt::TabFocus);
    // The group is not in tabOrder and keeps NoFocus.
    EXPECT_EQ(window->control<GroupBox>("group")->focusPolicy(), Qt::NoFocus);
    // Read as ARGB, 0xFF669900 is alpha FF, red 0x66 = 102, green 0x99 = 153 and blue 0, which is
    // the highlight expected here.
    EXPECT_EQ(caption->palette().color(QPalette::Highlight), QColor(102, 153, 0));
}

}  // namespace
}  // namespace mvaddr
