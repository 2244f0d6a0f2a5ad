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

}  // namespace mvaddr
