/*
 * Checks MillisecondStamp, which writes a moment as whole seconds followed by three millisecond
 * digits. Each test sets TZ through ZoneScope and passes a StampClock that returns chosen
 * instants, so the digits depend only on the zone and on those readings. The seconds are counted
 * from the local moment 1970-01-01 08:00:00. In Asia/Shanghai they therefore equal Unix seconds,
 * and under UTC they are eight hours fewer. The clock is read twice: once for the milliseconds and
 * once for the seconds.
 */
#include "text/MillisecondStamp.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

namespace mvaddr {
namespace {

using namespace std::chrono;

// Sets TZ for one test and puts the old value back.
class ZoneScope {
  public:
    // The old value is copied before setenv, since the pointer getenv returns need not survive a
    // later setenv. tzset makes the C library's local-time calls use the new zone at once.
    explicit ZoneScope(const char* zone) {
        if (const char* old = getenv("TZ")) {
            saved_ = old;
            hadZone_ = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // A TZ that was unset before is unset again rather than left set, so later tests see the zone
    // they started with.
    ~ZoneScope() {
        if (hadZone_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::string saved_;
    bool hadZone_ = false;
};

StampClock FixedAt(long long unixMilliseconds) {
    // The value is captured by value, so the clock returns this same instant on every call, after
    // FixedAt has returned.
    return [=] { return system_clock::time_point(milliseconds(unixMilliseconds)); };
}

constexpr long long kMoment = 1700000000LL;  // 2023-11-14 22:13:20 UTC

TEST(MillisecondStamp, FollowsTheLocalZone) {
    {
        ZoneScope zone("Asia/Shanghai");
        EXPECT_EQ(MillisecondStamp(false, FixedAt(kMoment * 1000 + 42)), "1700000000042");
        EXPECT_EQ(MillisecondStamp(false, FixedAt(0)), "0000");
    }
    {
        ZoneScope zone("UTC");
        // Worked: 1700000000 - 28800 = 1699971200, followed by "042".
        EXPECT_EQ(MillisecondStamp(false, FixedAt(kMoment * 1000 + 42)),
                  std::to_string(kMoment - 8 * 3600) + "042");
        // The local moment 1970-01-01 08:00:00 itself.
        EXPECT_EQ(MillisecondStamp(false, FixedAt(8 * 3600 * 1000LL)), "0000");
    }
}

TEST(MillisecondStamp, WritesThreeMillisecondDigits) {
    ZoneScope zone("Asia/Shanghai");
    const struct {
        int ms;
        const char* ending;
    } cases[] = {{0, "000"}, {7, "007"}, {42, "042"}, {999, "999"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MillisecondStamp(false, FixedAt(kMoment * 1000 + c.ms)),
                  std::to_string(kMoment) + c.ending);
    }
}

TEST(MillisecondStamp, SecondsOnlyTakesTheFirstTenCharacters) {
    ZoneScope zone("Asia/Shanghai");
    EXPECT_EQ(MillisecondStamp(true, FixedAt(kMoment * 1000 + 999)), "1700000000");
    // Before 2001-09-09 the seconds have nine digits and a millisecond digit joins.
    EXPECT_EQ(MillisecondStamp(true, FixedAt(123456789LL * 1000 + 654)), "1234567896");
    // Five seconds and one millisecond give the four characters "5001", all of which fit within
    // ten.
    EXPECT_EQ(MillisecondStamp(true, FixedAt(5 * 1000 + 1)), "5001");
}

TEST(MillisecondStamp, TakesSecondsFromTheSecondReading) {
    ZoneScope zone("Asia/Shanghai");
    int calls = 0;
    const StampClock clock = [&] {
        ++calls;
        // The milliseconds come from the first reading (1999 gives 999) and the seconds from the
        // second (2000 gives 2), so the stamp is "2" + "999".
        return system_clock::time_point(milliseconds(calls == 1 ? 1999 : 2000));
    };
    EXPECT_EQ(MillisecondStamp(false, clock), "2999");
}

TEST(MillisecondStamp, ReadsTheRealClock) {
    const Text stamp = MillisecondStamp();
    EXPECT_EQ(stamp.size(), 13u);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), Text::npos);
}

}  // namespace
}  // namespace mvaddr
