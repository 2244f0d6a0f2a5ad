#pragma once

#include <array>

#include "app/TrayIcon.h"

namespace mvaddr {

// The tray icon's events and the tray menu. All run on the user-interface
// thread.

// Sets the menu's look and click callback and inserts its fourteen items;
// those that depend on a parse start hidden.
void BuildTrayMenu();
// What a tray icon event asks for, by the kind of host the icon sits on.
enum class TrayAction { Nothing, ToggleWindow, PopUpMenu };
// A tray panel (XEmbed) reports a double click as a click and then a double
// click: there the double click toggles the window and the click does nothing.
// A StatusNotifier host sends one activation for its click and never a double
// click: there each activation toggles the window, so a double click made
// from habit is two toggles. The menu answers a right click on either.
TrayAction TrayActionFor(TrayHost host, int code);
// Runs the action of TrayActionFor for the loaded window's icon: toggling
// hides a visible window and shows a hidden one; the menu opens at the
// pointer.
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
