#pragma once

namespace mvaddr {

// Runs a click, menu command or posted window change so that no exception
// reaches the event loop. A command that fails is not reported, like a failed
// clipboard write, and leaves undone what it had not done yet.
template <class Command>
void IgnoringFailures(const Command& command) noexcept {
    try {
        command();
    } catch (...) {
    }
}

}  // namespace mvaddr
