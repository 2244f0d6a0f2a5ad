/*
 * Checks MergeCookies, which folds a new cookie list into an old one in place and returns the
 * result, together with the name and item helpers it is built from. A parameterized table gives
 * one row per rule: new entries first, "deleted" markers, blanks, flags, empty entries and
 * two-byte names. A long-list test then checks that the order holds at scale, and another checks
 * what the merge leaves in its second argument. Names are read so that an "=" inside a two-byte
 * character stays part of the name, and the list merge and the name lookups agree on this.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "net/CookieMerge.h"

namespace mvaddr {
namespace {

// One table row holds the old list, the new list and the text expected both as the return value
// and in the first argument afterwards; name becomes the generated test's name.
struct MergeCase {
    const char* name;
    Text old;
    Text fresh;
    Text merged;
};

// Lets gtest label a failing row by its name instead of dumping the struct's bytes, some of which
// are non-ASCII.
void PrintTo(const MergeCase& c, std::ostream* out) {
    *out << c.name;
}

class MergeCookiesTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeCookiesTest, MergesIntoTheFirstArgumentAndReturnsIt) {
    const MergeCase& c = GetParam();
    // Copies are passed because MergeCookies writes into its first argument and also rewrites its
    // second, and the table rows must stay intact.
    Text cookies = c.old;
    Text newCookies = c.fresh;
    EXPECT_EQ(MergeCookies(cookies, newCookies), c.merged);
    // This second check is what shows the merge happens in place and not only in the returned
    // text.
    EXPECT_EQ(cookies, c.merged);
}

// Row names become test names through the lambda at the end, so each must be unique and a valid
// identifier. NewReplacesOld: the new b=3 comes first, then the old entries whose names the new
// list lacks, so a=1 follows and the old b=2 is gone.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeCookiesTest,
    ::testing::Values(MergeCase{"NewReplacesOld", "a=1; b=2", "b=3", "b=3; a=1"},
                      MergeCase{"NoNew", "a=1; b=2", "", "a=1; b=2"},
                      MergeCase{"NoOld", "", "a=1; b=2", "a=1; b=2"},  //
                      MergeCase{"NeitherList", "", "", ""},
                      MergeCase{"DeletedNewRemovesOld", "a=1; b=2", "a=deleted", "b=2"},
                      MergeCase{"DeletedNewOfOtherName", "a=1", "b=deleted", "a=1"},
                      MergeCase{"DeletedInCapitalsStays", "a=Deleted", "", "a=Deleted"},
                      MergeCase{"DeletedWithoutName", "=deleted; a=1", "", "a=1"},
                      MergeCase{"FirstOfTwoOldWins", "a=1;a=2", "", "a=1"},
                      MergeCase{"TwoNewOfOneNameStay", "", "a=1;a=2", "a=1; a=2"},
                      MergeCase{"RepeatedNewOnce", "", "a=1;a=1", "a=1"},
                      MergeCase{"NamesKeepTheirCase", "A=1", "a=2", "a=2; A=1"},
                      MergeCase{"BlanksRemoved", "c = x y", "", "c=xy"},
                      MergeCase{"FlagReplacedByFlag", "flag; a=1", "flag", "flag; a=1"},
                      MergeCase{"FlagReplacedByValue", "flag; a=1", "flag=x", "flag=x; a=1"},
                      MergeCase{"EmptyEntryInTheMiddle", "a=1;;b=2", "", "a=1; ; b=2"},
                      MergeCase{"EmptyEntryFirst", ";a=1", "", "; a=1"},  //
                      MergeCase{"EmptyEntriesLast", "a=1;;", "", "a=1"},
                      // The name of "\x81=a=1" is "\x81=a", not "\x81".
                      MergeCase{"TwoByteNames", "\x81=a=1; \x81=b", "\x81=a=2", "\x81=a=2; \x81=b"},
                      // Full-width blanks (A1 A1) go too; a tab is an ordinary character.
                      MergeCase{"FullWidthBlanksAndTabs", "\xA1\xA1u=1\xA1\xA1", "t=\t",
                                "t=\t; u=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Long lists keep the order of short ones: the new entries first, then the
// old ones of other names, each name's first old entry, no repeats.
TEST(MergeCookiesTest, LongListsKeepTheOrder) {
    Text old;
    Text fresh;
    Text merged;
    // Each of the 2000 names appears twice in old, and each even name appears twice, identically,
    // in fresh. The expected text is every even name once with its new value, then every odd
    // name's first old value: "c0=new; c2=new; … c1998=new; c1=old; c3=old; …".
    for (int i = 0; i < 2000; ++i) {
        const std::string n = std::to_string(i);
        old += "c" + n + "=old; c" + n + "=again; ";
        if (i % 2 == 0) {
            fresh += "c" + n + "=new; c" + n + "=new; ";
            merged += "c" + n + "=new; ";
        }
    }
    for (int i = 1; i < 2000; i += 2) {
        merged += "c" + std::to_string(i) + "=old; ";
    }
    // Drops the trailing "; " that the loops leave after the last entry.
    merged.resize(merged.size() - 2);
    EXPECT_EQ(MergeCookies(old, fresh), merged);
}

// The merge also changes the new list: its "; " separators lose their blank, so a caller that
// reuses it afterwards sees "a=1;b=2".
TEST(MergeCookiesTest, LeavesTheNewCookiesWithoutBlanks) {
    Text cookies = "z=9";
    Text newCookies = "a=1; b=2";
    MergeCookies(cookies, newCookies);
    EXPECT_EQ(newCookies, "a=1;b=2");
}

// The name ends at the first separating "=" and is trimmed. Text with no "=" is all name, and a
// leading "=" gives an empty name.
TEST(CookieNameTest, IsTheTrimmedTextBeforeTheFirstEquals) {
    EXPECT_EQ(CookieName(" sid = a=b"), "sid");
    EXPECT_EQ(CookieName("flag"), "flag");
    EXPECT_EQ(CookieName("=x"), "");
    // "=" as the second byte of a two-byte character is no separator.
    EXPECT_EQ(CookieName("\x81=a=1"), "\x81=a");
    EXPECT_EQ(CookieName("\xD6\xD0=1"), "\xD6\xD0");
    EXPECT_TRUE(HasCookieName({"\x81=a=1"}, "\x81=a"));
    EXPECT_FALSE(HasCookieName({"\x81=a=1"}, "\x81"));
    EXPECT_TRUE(HasCookieName({"a=1", " b =2"}, "b"));
    // Names are compared case-sensitively, as in the NamesKeepTheirCase row of the table.
    EXPECT_FALSE(HasCookieName({"a=1"}, "A"));
}

// RemoveDuplicateItems drops only exact repeats of a whole item, so a=1 and a=2 both stay.
// FindItem gives 2 for two matching "y" items, which is the later one, and -1 when nothing
// matches, comparing case-sensitively.
TEST(RemoveDuplicateItemsTest, KeepsTheFirstOfIdenticalItems) {
    EXPECT_EQ(RemoveDuplicateItems("a=1; b=2; a=1; a=2", "; "), "a=1; b=2; a=2");
    EXPECT_EQ(RemoveDuplicateItems("", "; "), "");
    EXPECT_EQ(FindItem({"x", "y", "y"}, "y"), 2);
    EXPECT_EQ(FindItem({"x"}, "X"), -1);
}

}  // namespace
}  // namespace mvaddr
