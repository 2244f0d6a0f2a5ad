/*
 * Counts the COM shares that RegexObject holds on the calling thread, as reported by ComInitCount.
 * Each constructed, copied or assigned object takes one share. Destroy or destruction gives it
 * back, and Execute after Destroy takes a new one. The counts are per thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "script/ComScope.h"
#include "script/RegexObject.h"

namespace mvaddr {
namespace {

TEST(RegexComShare, EveryObjectAndCopyHoldsOneShareUntilItGoes) {
    const int before = ComInitCount();
    {
        RegexObject first;
        EXPECT_EQ(ComInitCount(), before + 1);
        ASSERT_TRUE(first.Execute("a", "a"));
        RegexObject copy = first.Copy();
        EXPECT_EQ(ComInitCount(), before + 2);
        RegexObject assigned;
        // Assignment takes a share of its own, in addition to the one the default constructor
        // took.
        assigned = copy;
        EXPECT_EQ(ComInitCount(), before + 3);
        first.Destroy();  // the source goes first
        EXPECT_EQ(ComInitCount(), before + 2);
        // The copy still gives its match after the object it was copied from has been destroyed.
        EXPECT_EQ(copy.MatchText(1), "a");
    }
    EXPECT_EQ(ComInitCount(), before);
    {
        RegexObject first;
        RegexObject second = first.Copy();
        second.Destroy();  // the copy goes first
        // Destroy gives back at most one share, so the extra call leaves the count at before + 1
        // for first.
        second.Destroy();  // a second Destroy takes nothing more
        EXPECT_EQ(ComInitCount(), before + 1);
    }
    EXPECT_EQ(ComInitCount(), before);
}

TEST(RegexComShare, ExecuteAfterDestroyTakesANewShare) {
    const int before = ComInitCount();
    {
        RegexObject regex;
        // A default-constructed object holds one share, and Destroy gives it back right away.
        regex.Destroy();
        EXPECT_EQ(ComInitCount(), before);
        ASSERT_TRUE(regex.Execute("b", "ab"));
        EXPECT_EQ(ComInitCount(), before + 1);
        EXPECT_EQ(regex.MatchCount(), 1);
    }
    EXPECT_EQ(ComInitCount(), before);
}

TEST(RegexComShare, SharesCountOnTheirOwnThread) {
    const int before = ComInitCount();
    RegexObject here;
    int inside = -1;
    int after = -1;
    std::thread([&] {
        {
            RegexObject there;
            there.Execute("/(\\d+)", "/video/42");
            // The new thread starts at zero, so its single object shows as 1. The main thread's
            // count (before + 1 for here) stays unchanged throughout.
            inside = ComInitCount();
        }
        after = ComInitCount();
    }).join();
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ComInitCount(), before + 1);
}

}  // namespace
}  // namespace mvaddr
