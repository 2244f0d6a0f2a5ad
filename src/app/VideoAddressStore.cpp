/*
 * Every method takes the one mutex, so addresses and the parse number always change together.
 * beginParse and storeIfLatest swap whole arrays, so a reader sees all three old addresses or all
 * three new ones.
 */
#include "app/VideoAddressStore.h"

namespace mvaddr {

Text VideoAddressStore::get(Quality quality) const {
    const std::lock_guard lock(mutex_);
    return addresses_[IndexOf(quality)];
}

std::array<bool, 3> VideoAddressStore::presentQualities() const {
    const std::lock_guard lock(mutex_);
    std::array<bool, 3> present{};
    for (const Quality quality : kQualities) {
        // IndexOf maps each quality to its slot; this is the same order that storeIfLatest
        // expects.
        present[IndexOf(quality)] = !addresses_[IndexOf(quality)].empty();
    }
    return present;
}

std::uint64_t VideoAddressStore::beginParse() {
    // The cleared texts are swapped into old, which is destroyed only at return, after the lock is
    // released.
    std::array<Text, 3> old;
    std::uint64_t parse = 0;
    {
        const std::lock_guard lock(mutex_);
        old.swap(addresses_);
        // Pre-increment means the first parse gets 1, and every later parse gets a number one
        // higher.
        parse = ++latestParse_;
    }
    return parse;
}

std::uint64_t VideoAddressStore::latestParse() const {
    const std::lock_guard lock(mutex_);
    return latestParse_;
}

bool VideoAddressStore::isLatest(std::uint64_t parse) const {
    const std::lock_guard lock(mutex_);
    return parse == latestParse_;
}

bool VideoAddressStore::storeIfLatest(std::uint64_t parse, std::array<Text, 3> addresses) {
    const std::lock_guard lock(mutex_);
    if (parse != latestParse_) {
        return false;
    }
    // The old texts leave with the argument, after the lock is released.
    addresses_.swap(addresses);
    return true;
}

}  // namespace mvaddr
