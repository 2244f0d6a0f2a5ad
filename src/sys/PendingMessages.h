#pragma once

#include <functional>

namespace mvaddr {

// Long-running library routines (an HTTP request, a window search) give the
// calling thread's event loop a turn between their steps. What "a turn" means
// is set per thread by whoever owns that thread's loop; by default it does
// nothing.
using PendingMessageHook = std::function<void()>;

// Sets the calling thread's hook (an empty hook restores the default).
void SetPendingMessageHook(PendingMessageHook hook);
// Runs the calling thread's hook.
void ProcessPendingMessages();

}  // namespace mvaddr
