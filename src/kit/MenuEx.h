#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "text/Text.h"

namespace mvaddr {

enum class MenuItemKind { Item = 0, Separator = 1 };

// How a popup menu looks and whom it tells of a click.
struct MenuAttributes {
    // Called with the number of a chosen item that has no sub-items.
    std::function<void(int itemNumber)> onClick;
    // ARGB colours: the item text, and the border, separators and highlight.
    std::uint32_t textColour = 0xFF000000;
    std::uint32_t lineColour = 0xFF606060;
    // Height of an item in pixels; 0 means 25.
    int itemHeight = 0;
    // Border width, icon column width, corner radius, and the left and right
    // padding of the item texts beyond the kit's own margin, in pixels.
    std::array<int, 5> layout{};
    int userValue = 0;
};

// A popup menu whose items are addressed by number: 1, 2, 3 ... in the order
// of insertion, whatever their parent. An item that receives sub-items opens
// them instead of reporting a click. Numbers that name no item are ignored.
// Use it on the user-interface thread only.
class MenuEx {
  public:
    MenuEx();
    ~MenuEx();
    MenuEx(const MenuEx&) = delete;
    MenuEx& operator=(const MenuEx&) = delete;

    void setAttributes(MenuAttributes attributes);
    int userValue() const;

    // parent 0 is the top level. Returns the new item's number, or 0 when the
    // parent names no item or is a separator.
    int insertItem(int parent, const Text& title, MenuItemKind kind = MenuItemKind::Item,
                   bool visible = true, bool disabled = false);
    int itemCount() const;

    // Opens the menu at a point in screen coordinates.
    void popUp(int x, int y);
    void close();
    bool isOpen() const;

    // A copy of the item's title; "" for a number that names no item.
    Text title(int number) const;
    void setTitle(int number, const Text& title);
    bool isItemVisible(int number) const;
    void setItemVisible(int number, bool visible);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace mvaddr
