#pragma once

namespace mvaddr {

// Registers the embedded pictures with Qt's resource system (once; a static
// library's resources are not registered by themselves).
void EnsureFormResources();

}  // namespace mvaddr
