#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "app/Quality.h"
#include "text/Text.h"

namespace mvaddr {

// The stored download address of each quality, "" while missing. Each address
// is replaced as a whole: a reader on any thread gets a copy of the old or of
// the new value, never a part of either.
//
// Parses are numbered as they begin. A parse worker stores its addresses
// through storeIfLatest, so an earlier worker's late answer never replaces
// what a newer parse cleared or stored.
class VideoAddressStore {
  public:
    Text get(Quality quality) const;
    // For each quality, whether its address is not "".
    std::array<bool, 3> presentQualities() const;

    // Empties the three addresses for a new parse and gives its number.
    std::uint64_t beginParse();
    // The number of the parse begun last.
    std::uint64_t latestParse() const;
    bool isLatest(std::uint64_t parse) const;
    // Stores the three addresses in one step, in the order of kQualities,
    // while the parse is still the latest; false (nothing stored) otherwise.
    bool storeIfLatest(std::uint64_t parse, std::array<Text, 3> addresses);

  private:
    mutable std::mutex mutex_;
    std::array<Text, 3> addresses_;
    std::uint64_t latestParse_ = 0;
};

}  // namespace mvaddr
