/*
 * Checks MenuEx, whose items are addressed by the numbers insertItem hands out. Numbers run 1, 2,
 * 3 and so on in insertion order, whatever the parent, and 0 means the insert was refused. Title
 * and visibility calls take these numbers and ignore any that name no item. The popup tests drive
 * the QMenu that popUp opens with real mouse clicks through QTest, finding it as the application's
 * active popup. The onClick attribute receives the number of each leaf item clicked.
 */
#include "kit/MenuEx.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <vector>

// Attributes are given by the fields a test needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace mvaddr {
namespace {

// "置顶窗口" in code page 936.
const Text kPinTitle = "\xD6\xC3\xB6\xA5\xB4\xB0\xBF\xDA";

// Gives null when no popup is open or the active popup is not a QMenu.
QMenu* OpenPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Matches the first action whose text equals `title`, and gives null if none does; ClickAction
// then fails the test.
QAction* ActionTitled(QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

void ClickAction(QMenu& menu, QAction* action) {
    // A failed ASSERT here returns only from this helper, and the calling test goes on.
    ASSERT_NE(action, nullptr);
    // Clicks the centre of the action's rectangle, in the menu's own coordinates.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
}

TEST(MenuEx, NumbersItemsInInsertionOrderWhateverTheirParent) {
    MenuEx menu;
    EXPECT_EQ(menu.insertItem(0, "a"), 1);
    EXPECT_EQ(menu.insertItem(0, "", MenuItemKind::Separator), 2);
    EXPECT_EQ(menu.insertItem(0, "b"), 3);
    // Parent 3 is "b", so "b1" becomes its sub-item. The count still runs across parents: "c" at
    // top level gets 5 next.
    EXPECT_EQ(menu.insertItem(3, "b1"), 4);
    EXPECT_EQ(menu.insertItem(0, "c"), 5);
    EXPECT_EQ(menu.insertItem(3, "b2"), 6);
    // A parent that names no item, or a separator, takes no items.
    EXPECT_EQ(menu.insertItem(42, "x"), 0);
    // Number 2 is the separator inserted above.
    EXPECT_EQ(menu.insertItem(2, "x"), 0);
    // Refused inserts use up no number, so the count stays at 6.
    EXPECT_EQ(menu.itemCount(), 6);
    EXPECT_EQ(menu.title(6), "b2");
}

TEST(MenuEx, TitlesAreReadAndChangedByNumber) {
    MenuEx menu;
    menu.insertItem(0, kPinTitle);
    menu.insertItem(0, "", MenuItemKind::Separator);
    EXPECT_EQ(menu.title(1), kPinTitle);
    EXPECT_EQ(menu.title(2), "");
    // Zero, negative and past-the-end numbers all read as empty and hidden, and the setters leave
    // every item unchanged.
    for (const int absent : {0, -1, 3, 1000}) {
        EXPECT_EQ(menu.title(absent), "") << absent;
        menu.setTitle(absent, "x");  // ignored
        menu.setItemVisible(absent, false);
        EXPECT_FALSE(menu.isItemVisible(absent));
    }
    menu.setTitle(1, "other");
    EXPECT_EQ(menu.title(1), "other");
    EXPECT_EQ(menu.itemCount(), 2);
}

TEST(MenuEx, ShowsAndHidesItems) {
    MenuEx menu;
    menu.insertItem(0, "shown");
    // The fourth argument false makes the item start hidden.
    menu.insertItem(0, "hidden", MenuItemKind::Item, false);
    EXPECT_TRUE(menu.isItemVisible(1));
    EXPECT_FALSE(menu.isItemVisible(2));
    menu.setItemVisible(1, false);
    menu.setItemVisible(2, true);
    EXPECT_FALSE(menu.isItemVisible(1));
    EXPECT_TRUE(menu.isItemVisible(2));
}

TEST(MenuEx, AClickReportsItsItemNumberExceptOnItemsWithSubItems) {
    MenuEx menu;
    std::vector<int> clicks;
    menu.setAttributes({.onClick = [&clicks](int number) { clicks.push_back(number); },
                        .itemHeight = 27,
                        .layout = {1, 0, 0, 5, 5}});
    menu.insertItem(0, "first");
    menu.insertItem(0, "group");
    menu.insertItem(0, "last");
    // "group" is item 2, so "inner" becomes its sub-item with number 4, and "off" below gets 5.
    menu.insertItem(2, "inner");
    menu.insertItem(0, "off", MenuItemKind::Item, true, true);

    menu.popUp(40, 30);
    QMenu* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(popup->pos(), QPoint(40, 30));
    ClickAction(*popup, ActionTitled(*popup, "last"));
    // "last" was the third item inserted.
    EXPECT_EQ(clicks, std::vector<int>{3});
    // A click on a leaf item closes the whole menu.
    EXPECT_FALSE(menu.isOpen());

    menu.popUp(40, 30);
    popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ClickAction(*popup, ActionTitled(*popup, "off"));  // disabled: no report
    QAction* group = ActionTitled(*popup, "group");
    // "group" has a sub-item, so clicking it only opens the sub-menu and calls onClick with
    // nothing.
    ClickAction(*popup, group);  // opens the sub-menu, reports nothing
    EXPECT_EQ(clicks, std::vector<int>{3});
    QMenu* subMenu = group->menu();
    ASSERT_NE(subMenu, nullptr);
    // The sub-menu may not be visible at once after the click, so the check polls until it is.
    QTRY_VERIFY(subMenu->isVisible());
    ClickAction(*subMenu, ActionTitled(*subMenu, "inner"));
    // A sub-item reports its own number, 4, not its parent's.
    EXPECT_EQ(clicks, (std::vector<int>{3, 4}));
    menu.close();
}

TEST(MenuEx, KeepsTheUserValue) {
    MenuEx menu;
    menu.setAttributes({.userValue = 7});
    EXPECT_EQ(menu.userValue(), 7);
}

}  // namespace
}  // namespace mvaddr
