#pragma once

#include <functional>

namespace mvaddr {

// Runs the call on the user-interface thread, from its event loop, after the
// calls posted before it. Safe from any thread.
void PostToUiThread(std::function<void()> call);

}  // namespace mvaddr
