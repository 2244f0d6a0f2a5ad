#pragma once

namespace mvaddr {

// The window's small command buttons; the tray menu runs some of them too.
// All run on the user-interface thread.

// Puts the clipboard's text into the address box when it begins with the
// video-page prefix (letter case counting); otherwise changes nothing.
void PasteAddress();
// Pins the window on top or unpins it; the pin button's selected state and
// the tray menu's pin item follow.
void TogglePinOnTop();
// Opens the messenger's contact link; a failure is not reported.
void OpenContactLink();
// Hides the window; the tool stays in the notification area. While the
// desktop has no tray to show the icon, it minimises the window to the task
// bar instead, so that the window stays within reach.
void HideMainWindow();
// Shows the window and brings it to the front, not pinned: what another copy
// of the tool asks of this one.
void BringMainWindowToFront();

}  // namespace mvaddr
