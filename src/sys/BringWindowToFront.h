#pragma once

#include <optional>

#include "sys/WindowId.h"

namespace mvaddr {

// Shows a hidden window, restores a minimised one, activates it (raised and
// focused) and sets its "above" state when `stayOnTop` is true, else clears
// it. A window that does not exist (0, -1, a closed one) is left alone.
void BringWindowToFront(WindowId window, std::optional<bool> stayOnTop = std::nullopt);

}  // namespace mvaddr
