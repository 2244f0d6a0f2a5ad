#pragma once

#include <new>
#include <stdexcept>

namespace mvaddr {

// Runs a conversion; when memory for its result cannot be had (the
// allocator's std::bad_alloc, or a size beyond what a string can hold), the
// result is the empty value of its type, as for any other conversion that
// cannot be done. Lets no exception out.
template <typename Convert>
auto EmptyWhenOutOfMemory(Convert convert) noexcept -> decltype(convert()) {
    try {
        return convert();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return {};
}

}  // namespace mvaddr
