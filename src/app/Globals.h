#pragma once

#include <memory>

#include "app/VideoAddressStore.h"
#include "kit/MenuEx.h"

namespace mvaddr {

// The global state the handlers share, alive from InitGlobals to
// ReleaseGlobals: the stored addresses and the tray menu.
void InitGlobals();
// The exit routine: destroys the tray menu and releases the stored addresses.
void ReleaseGlobals();

VideoAddressStore& VideoAddresses();
// The same store for a parse worker to hold, so that it outlives the globals.
std::shared_ptr<VideoAddressStore> SharedVideoAddresses();
// The tool's one popup menu; use it on the user-interface thread.
MenuEx& TrayMenu();

}  // namespace mvaddr
