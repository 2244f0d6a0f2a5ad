#pragma once

#include <chrono>
#include <functional>

#include "text/Text.h"

namespace mvaddr {

// Where the stamp reads the present moment; tests set it.
using StampClock = std::function<std::chrono::system_clock::time_point()>;

// The whole seconds since the local wall-clock moment 1970-01-01 08:00:00,
// followed by the milliseconds of the present second as three digits. The
// seconds follow the machine's time zone (TZ): at UTC+8 they equal Unix time.
// With `secondsOnly`, the first 10 characters of that stamp.
Text MillisecondStamp(bool secondsOnly = false);
Text MillisecondStamp(bool secondsOnly, const StampClock& clock);

}  // namespace mvaddr
