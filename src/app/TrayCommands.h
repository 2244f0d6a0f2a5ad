#pragma once

#include <array>

namespace mvaddr {

// The tray icon's events and the tray menu. All run on the user-interface
// thread.

// Sets the menu's look and click callback and inserts its fourteen items;
// those that depend on a parse start hidden.
void BuildTrayMenu();
// 2 (double click) hides a visible window and shows a hidden one; 3 (right
// click) opens the menu at the pointer; other codes do nothing.
void OnTrayIconEvent(int code);
// Runs the command of the chosen item, recognised by its title (the pin item
// by its number).
void OnTrayMenuCommand(int itemNumber);
// Shows the address entries of the menu, and under them the items of the
// qualities that have a stored address.
void UpdateTrayMenuItems();
// The same for the qualities marked present, as a parse worker saw them.
void ShowTrayMenuItems(const std::array<bool, 3>& present);

}  // namespace mvaddr
