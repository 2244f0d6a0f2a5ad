#pragma once

#include <cstdint>

namespace mvaddr {

// A top-level X window by its id; 0 means no window. `WindowOfExecutable`
// also gives -1, meaning that no process runs the executable.
using WindowId = std::int64_t;

// A process by its id; 0 means no process.
using ProcessId = std::uint32_t;

}  // namespace mvaddr
