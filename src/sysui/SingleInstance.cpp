/*
 * Keeps one running copy of the program per instance name through an InstanceLock, and sends every
 * program end through a routine that can be replaced. The handlers and the held lock share one
 * GuardState under its mutex. Handlers are copied out under the mutex and called outside it, so a
 * handler may set handlers itself. A later copy may show a message, then brings the first copy
 * forward or asks it to show its window, and ends.
 */
#include "sysui/SingleInstance.h"

#include <cstdlib>
#include <memory>
#include <mutex>

#include "sys/BringWindowToFront.h"
#include "sys/InstanceLock.h"
#include "sys/ProcessListing.h"
#include "sys/WindowSearch.h"
#include "sysui/OwnedMessageBox.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

// "对不起,该进程已打开!"
const Text kDefaultMessage =
    "\xB6\xD4\xB2\xBB\xC6\xF0,\xB8\xC3\xBD\xF8\xB3\xCC\xD2\xD1\xB4\xF2\xBF\xAA!";
// "友情提醒:"
const Text kMessageTitle = "\xD3\xD1\xC7\xE9\xCC\xE1\xD0\xD1:";

// The guard's process-wide state. The held lock is declared last, so that at
// the end of the process it stops its thread before the handlers go.
struct GuardState {
    std::mutex mutex;
    std::function<void(int)> endRoutine;
    std::function<void()> showRequestHandler;
    std::unique_ptr<InstanceLock> heldLock;
};

GuardState& State() {
    // A function-local static, built on first use, so it exists before any caller whatever the
    // order of static initialisation.
    static GuardState state;
    return state;
}

void RunShowRequestHandler() {
    std::function<void()> handler;
    {
        std::lock_guard lock(State().mutex);
        handler = State().showRequestHandler;
    }
    if (handler) {
        handler();
    }
}

void ActivateRunningCopy(InstanceLock& lock) {
    const WindowId window = WindowOfExecutable(ExecutableFileName(OwnExecutablePath()));
    if (window > 0) {
        BringWindowToFront(window);
    } else {
        lock.RequestShow();
    }
}

}  // namespace

void SetEndRoutine(std::function<void(int exitCode)> routine) {
    std::lock_guard lock(State().mutex);
    State().endRoutine = std::move(routine);
}

void EndProgram(int exitCode) {
    std::function<void(int)> routine;
    {
        std::lock_guard lock(State().mutex);
        routine = State().endRoutine;
    }
    if (routine) {
        routine(exitCode);
    }
    // Reached when the routine returns, so the program still ends.
    std::exit(exitCode);
}

void SetShowRequestHandler(std::function<void()> handler) {
    std::lock_guard lock(State().mutex);
    State().showRequestHandler = std::move(handler);
}

Text DefaultInstanceName() {
    return ReplaceText(OwnExecutablePath(), "\\", "/");
}

void ForbidSecondInstance(std::optional<Text> name, std::optional<bool> showMessage,
                          std::optional<Text> message, std::optional<int> style,
                          std::optional<bool> activate) {
    const Text instanceName = name && !name->empty() ? *name : DefaultInstanceName();
    // The show-request callback is bound here, so a lock that is held later calls
    // RunShowRequestHandler.
    auto lock = std::make_unique<InstanceLock>(RunShowRequestHandler);
    switch (lock->Take(instanceName)) {
        case InstanceLock::Outcome::Taken: {
            std::lock_guard guard(State().mutex);
            State().heldLock = std::move(lock);
            return;
        }
        // The name could be neither taken nor reached, so this copy runs on without a guard.
        case InstanceLock::Outcome::Unavailable:
            return;
        case InstanceLock::Outcome::HeldByAnother:
            break;
    }
    if (showMessage.value_or(false)) {
        OwnedMessageBox(message.value_or(kDefaultMessage), style.value_or(0), kMessageTitle);
    }
    if (activate.value_or(false)) {
        ActivateRunningCopy(*lock);
    }
    // std::exit does not destroy locals, so the lock is released here rather than left open.
    lock.reset();
    EndProgram(0);
}

}  // namespace mvaddr
