#pragma once

namespace mvaddr {

// Registers the embedded pictures with Qt's resource system (once; a static
// library's resources are not registered by themselves), and the SVG source
// of each PNG picture as its vector source with the kit, so that screens of
// higher density get the pictures rendered with their own pixels.
void EnsureFormResources();

}  // namespace mvaddr
