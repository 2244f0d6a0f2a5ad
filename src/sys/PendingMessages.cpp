/*
 * Keeps one hook per thread in thread-local storage and runs it only when it is set.
 */
#include "sys/PendingMessages.h"

#include <utility>

namespace mvaddr {
namespace {
thread_local PendingMessageHook pendingMessageHook;
}

void SetPendingMessageHook(PendingMessageHook hook) {
    pendingMessageHook = std::move(hook);
}

void ProcessPendingMessages() {
    if (pendingMessageHook) {
        pendingMessageHook();
    }
}

}  // namespace mvaddr
