#pragma once

#include "app/Quality.h"
#include "text/Text.h"

namespace mvaddr {

// What the user gets from the result pictures, the captions and the tray
// menu's copy and open items. All run on the user-interface thread and use
// the stored address of the quality.

// A picture's click: copies the address when there is one, else nothing.
void OnResultPictureClick(Quality quality);
// A caption's click: opens the address when there is one, else nothing.
void OnResultCaptionClick(Quality quality);
// Puts the address on the clipboard as text and says so. Without an address
// the window form does nothing and the menu form says that it is missing.
void CopyAddress(Quality quality, bool fromMenu);
// The menu's open item: opens the address, or says that it is missing.
void OpenAddressFromMenu(Quality quality);
// Hands the address to the desktop's handler for it. The address comes from
// the video site's answer, so only an http or https address is opened;
// anything else is ignored. Failures are not reported.
void OpenAddress(const Text& address);

}  // namespace mvaddr
