#include "text/MillisecondStamp.h"

#include <time.h>

#include <string>

#include "text/TextOps.h"

namespace mvaddr {
namespace {

using namespace std::chrono;

// The local wall-clock moment of `moment`, as seconds counted on a calendar
// without zones (so 1970-01-01 00:00:00 local is 0).
long long LocalWallSeconds(system_clock::time_point moment) {
    const time_t whole = system_clock::to_time_t(moment);
    tm local{};
    localtime_r(&whole, &local);
    const sys_days day = year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} /
                         std::chrono::day{unsigned(local.tm_mday)};
    return day.time_since_epoch().count() * 86400LL + local.tm_hour * 3600LL + local.tm_min * 60LL +
           local.tm_sec;
}

// Zones differ from UTC by whole seconds, so the milliseconds of the local
// second are those of the universal one.
int MillisecondsOf(system_clock::time_point moment) {
    const auto ms = duration_cast<milliseconds>(moment.time_since_epoch()).count() % 1000;
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

constexpr long long kReferenceWallSeconds = 8 * 3600;  // 1970-01-01 08:00:00

}  // namespace

Text MillisecondStamp(bool secondsOnly) {
    return MillisecondStamp(secondsOnly, [] { return system_clock::now(); });
}

Text MillisecondStamp(bool secondsOnly, const StampClock& clock) {
    const int milliseconds = MillisecondsOf(clock());
    // The seconds come from a second reading, as the milliseconds come from the
    // first. The count is kept in 64 bits, so it goes on growing after 2038
    // instead of wrapping, and a clock before the reference gives a negative
    // count.
    const long long seconds = LocalWallSeconds(clock()) - kReferenceWallSeconds;
    std::string millisecondText = std::to_string(milliseconds);
    millisecondText.insert(0, 3 - millisecondText.size(), '0');
    const Text stamp = std::to_string(seconds) + millisecondText;
    return secondsOnly ? LeftBytes(stamp, 10) : stamp;
}

}  // namespace mvaddr
