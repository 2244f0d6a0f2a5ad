#pragma once

#include "app/VideoAddressStore.h"
#include "kit/MenuEx.h"

namespace mvaddr {

// The global state the handlers share, alive from InitGlobals to
// ReleaseGlobals: the stored addresses and the tray menu.
void InitGlobals();
// The exit routine: destroys the tray menu and releases the stored addresses.
void ReleaseGlobals();

VideoAddressStore& VideoAddresses();
// The tool's one popup menu; use it on the user-interface thread.
MenuEx& TrayMenu();

}  // namespace mvaddr
