#pragma once

#include <array>
#include <mutex>
#include <utility>

#include "app/Quality.h"
#include "text/Text.h"

namespace mvaddr {

// The stored download address of each quality, "" while missing. Each address
// is replaced as a whole: a reader on any thread gets a copy of the old or of
// the new value, never a part of either.
class VideoAddressStore {
  public:
    Text get(Quality quality) const;
    void set(Quality quality, Text address);
    // For each quality, whether its address is not "".
    std::array<bool, 3> presentQualities() const;

  private:
    mutable std::mutex mutex_;
    std::array<Text, 3> addresses_;
};

}  // namespace mvaddr
