/*
 * Builds a popup menu tree on QMenu in which each item, separators included, gets a number from 1
 * upward in insertion order across the whole tree. insertItem places an item in the root (parent
 * 0) or under an earlier item, whose submenu is made on first use. That number then addresses the
 * item for its title and visibility, and is what onClick receives when the item is triggered. All
 * the menus share one style sheet, built from MenuAttributes and rebuilt on each setAttributes.
 */
#include "kit/MenuEx.h"

#include <QAction>
#include <QColor>
#include <QMenu>
#include <vector>

#include "kit/QtText.h"

namespace mvaddr {
namespace {

constexpr int kDefaultItemHeight = 25;
// Room the kit keeps on each side of an item's text, besides the paddings the
// owner asks for.
constexpr int kBaseTextMargin = 12;

QString CssColour(std::uint32_t argb) {
    const QColor colour = QColor::fromRgba(argb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QString StyleSheetFor(const MenuAttributes& attributes) {
    // The five layout fields bind in declaration order: border, icon column, radius, left padding
    // and right padding.
    const auto& [border, iconColumn, radius, padLeft, padRight] = attributes.layout;
    const int itemHeight = attributes.itemHeight > 0 ? attributes.itemHeight : kDefaultItemHeight;
    QColor highlight = QColor::fromRgba(attributes.lineColour);
    highlight.setAlpha(48);
    // Each %n is replaced wherever it appears, so the line colour (%2) also colours disabled text
    // and separators. Example: padLeft 4, iconColumn 20 and padRight 4 give items 36 px of left
    // and 16 px of right padding; the highlight is the line colour at alpha 48.
    return QStringLiteral(
               "QMenu { background: white; border: %1px solid %2; border-radius: %3px;"
               " padding: 2px 0px; }"
               "QMenu::item { color: %4; height: %5px; padding: 0px %6px 0px %7px; }"
               "QMenu::item:selected { background: %8; }"
               "QMenu::item:disabled { color: %2; }"
               "QMenu::icon { width: %9px; }"
               "QMenu::separator { height: 1px; background: %2; margin: 3px %6px 3px %7px; }"
               "QMenu::right-arrow { width: 8px; height: 8px; margin-right: %6px; }")
        .arg(border)
        .arg(CssColour(attributes.lineColour))
        .arg(radius)
        .arg(CssColour(attributes.textColour))
        .arg(itemHeight)
        .arg(padRight + kBaseTextMargin)
        .arg(padLeft + iconColumn + kBaseTextMargin)
        .arg(CssColour(highlight.rgba()))
        .arg(iconColumn);
}

}  // namespace

struct MenuEx::Impl {
    struct Item {
        QAction* action;
        QMenu* subMenu;  // created when the first sub-item arrives
    };

    QMenu root;
    std::vector<Item> items;  // items[n - 1] is item n
    MenuAttributes attributes;

    // Out-of-range numbers, 0 included, give nullptr, which the public methods turn into 0, an
    // empty Text or no change.
    Item* find(int number) {
        if (number < 1 || number > static_cast<int>(items.size())) {
            return nullptr;
        }
        return &items[static_cast<std::size_t>(number - 1)];
    }

    QMenu* menuToInsertInto(int parent) {
        if (parent == 0) {
            return &root;
        }
        Item* owner = find(parent);
        // A missing or separator parent cannot hold items, and insertItem then returns 0.
        if (owner == nullptr || owner->action->isSeparator()) {
            return nullptr;
        }
        if (owner->subMenu == nullptr) {
            // Parented to root, so it is destroyed with the menu; it starts with root's current
            // sheet, and restyle keeps it in step.
            owner->subMenu = new QMenu(&root);
            owner->subMenu->setStyleSheet(root.styleSheet());
            owner->action->setMenu(owner->subMenu);
        }
        return owner->subMenu;
    }

    void restyle() {
        const QString sheet = StyleSheetFor(attributes);
        root.setStyleSheet(sheet);
        for (const Item& item : items) {
            if (item.subMenu != nullptr) {
                item.subMenu->setStyleSheet(sheet);
            }
        }
    }

    void report(int number) {
        if (attributes.onClick) {
            attributes.onClick(number);
        }
    }
};

MenuEx::MenuEx() : impl_(std::make_unique<Impl>()) {
    // Styles the root with the default attributes before any item exists.
    impl_->restyle();
}

MenuEx::~MenuEx() = default;

void MenuEx::setAttributes(MenuAttributes attributes) {
    impl_->attributes = std::move(attributes);
    impl_->restyle();
}

int MenuEx::userValue() const {
    return impl_->attributes.userValue;
}

int MenuEx::insertItem(int parent, const Text& title, MenuItemKind kind, bool visible,
                       bool disabled) {
    QMenu* menu = impl_->menuToInsertInto(parent);
    if (menu == nullptr) {
        return 0;
    }
    QAction* action =
        kind == MenuItemKind::Separator ? menu->addSeparator() : menu->addAction(ToQString(title));
    action->setVisible(visible);
    action->setEnabled(!disabled);
    // Items are only appended, never removed, so a number stays valid for the menu's life.
    impl_->items.push_back({action, nullptr});
    const int number = static_cast<int>(impl_->items.size());
    // The number is captured by value; the Impl pointer stays valid because every action belongs
    // to a menu that Impl owns.
    QObject::connect(action, &QAction::triggered,
                     [impl = impl_.get(), number] { impl->report(number); });
    return number;
}

int MenuEx::itemCount() const {
    return static_cast<int>(impl_->items.size());
}

void MenuEx::popUp(int x, int y) {
    // QMenu::popup takes global screen coordinates.
    impl_->root.popup(QPoint(x, y));
}

void MenuEx::close() {
    impl_->root.close();
}

bool MenuEx::isOpen() const {
    return impl_->root.isVisible();
}

Text MenuEx::title(int number) const {
    const Impl::Item* item = impl_->find(number);
    return item == nullptr ? Text() : FromQString(item->action->text());
}

void MenuEx::setTitle(int number, const Text& title) {
    if (Impl::Item* item = impl_->find(number)) {
        item->action->setText(ToQString(title));
    }
}

bool MenuEx::isItemVisible(int number) const {
    const Impl::Item* item = impl_->find(number);
    return item != nullptr && item->action->isVisible();
}

void MenuEx::setItemVisible(int number, bool visible) {
    if (Impl::Item* item = impl_->find(number)) {
        item->action->setVisible(visible);
    }
}

}  // namespace mvaddr
