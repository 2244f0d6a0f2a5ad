#include "app/VideoAddressStore.h"

namespace mvaddr {

Text VideoAddressStore::get(Quality quality) const {
    const std::lock_guard lock(mutex_);
    return addresses_[IndexOf(quality)];
}

void VideoAddressStore::set(Quality quality, Text address) {
    Text old;
    {
        const std::lock_guard lock(mutex_);
        old = std::exchange(addresses_[IndexOf(quality)], std::move(address));
    }
    // The old text is released here, outside the lock.
}

std::array<bool, 3> VideoAddressStore::presentQualities() const {
    const std::lock_guard lock(mutex_);
    std::array<bool, 3> present{};
    for (const Quality quality : kQualities) {
        present[IndexOf(quality)] = !addresses_[IndexOf(quality)].empty();
    }
    return present;
}

}  // namespace mvaddr
