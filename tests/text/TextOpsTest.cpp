/*
 * Checks the text helpers on code page 936 text, where a lead byte and the byte after it form one
 * character. Searching, replacing, splitting and blank handling never break such a pair, while
 * LeftBytes, RightBytes and MidBytes cut by raw bytes and may split one. Positions are 1-based
 * byte offsets, and a failed search gives -1. IgnoreAscii folds only ASCII letters; the bytes of a
 * pair are always compared exactly.
 */
#include "text/TextOps.h"

#include <gtest/gtest.h>

namespace mvaddr {
namespace {

// Two-byte characters used below (code page 936): 中 D6 D0, 文 CE C4, and the
// pair 81 40 whose second byte is "@".
const Text kZhong = "\xD6\xD0";
const Text kWen = "\xCE\xC4";
const Text kPair40 = "\x81\x40";
// The full-width space, the only blank besides the ASCII space.
const Text kFullSpace = "\xA1\xA1";

// One FindText case; expected is the 1-based byte position of the match, or -1.
struct FindCase {
    const char* name;
    Text text;
    Text what;
    int start;
    CaseRule rule;
    int expected;
};

// A start of zero or below searches from byte 1. A start inside a pair moves on to the next whole
// character, so in D6 D0 "a" a start of 2 finds "a" at 3. An empty needle is found at 1 while the
// start lies inside the text, and gives -1 past the end or in an empty text.
TEST(FindText, FollowsTheByteAndCharacterRules) {
    const FindCase cases[] = {
        {"first occurrence", "abcabc", "bc", 1, CaseRule::Exact, 2},
        {"from a start position", "abcabc", "bc", 3, CaseRule::Exact, 5},
        {"start 0 and negative search from the first byte", "abc", "a", -5, CaseRule::Exact, 1},
        {"not found", "abc", "x", 1, CaseRule::Exact, -1},
        {"start past the last byte", "abc", "c", 4, CaseRule::Exact, -1},
        {"start at the last byte", "abc", "c", 3, CaseRule::Exact, 3},
        {"case counts unless asked", "ABC", "b", 1, CaseRule::Exact, -1},
        {"ascii case ignored when asked", "ABC", "b", 1, CaseRule::IgnoreAscii, 2},
        {"empty text is found at 1", "abc", "", 3, CaseRule::Exact, 1},
        {"empty text past the end", "abc", "", 4, CaseRule::Exact, -1},
        {"empty in empty", "", "", 1, CaseRule::Exact, -1},
        {"never inside a two-byte character", kPair40 + "@", "@", 1, CaseRule::Exact, 3},
        {"two-byte characters count two bytes", kZhong + kWen + "x", "x", 1, CaseRule::Exact, 5},
        {"two-byte needle", "a" + kZhong + kWen, kWen, 1, CaseRule::Exact, 4},
        {"no match across a pair boundary", "\xB0\xD6\xD0", kZhong, 1, CaseRule::Exact, -1},
        {"pairs compare exactly even ignoring case", "\x81\x41", "\x81\x61", 1,
         CaseRule::IgnoreAscii, -1},
        {"start inside a pair moves to the next character", kZhong + "a", "a", 2, CaseRule::Exact,
         3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindText(c.text, c.what, c.start, c.rule), c.expected) << c.name;
    }
}

TEST(ReplaceText, ReplacesEveryWholeCharacterOccurrence) {
    EXPECT_EQ(ReplaceText("a-b-c", "-", "+"), "a+b+c");
    // Matches do not overlap, and the scan resumes after each replacement: "aaa" yields "b"
    // followed by the remaining "a".
    EXPECT_EQ(ReplaceText("aaa", "aa", "b"), "ba");
    // With IgnoreAscii every case variant is found, and the replacement is written exactly as
    // given.
    EXPECT_EQ(
        ReplaceText("set-cookie SET-COOKIE", "Set-Cookie", "Set-Cookie", CaseRule::IgnoreAscii),
        "Set-Cookie Set-Cookie");
    EXPECT_EQ(ReplaceText(kPair40 + "@", "@", "at"), kPair40 + "at");
    // An empty needle replaces nothing.
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceText("", "a", "x"), "");
}

// Only the single trailing empty part is dropped: "l1\r\nl2\r\n\r\n" keeps l1, l2 and one empty
// part, and loses the last one.
TEST(SplitText, KeepsInnerAndLeadingEmptyPartsDropsTheLast) {
    struct Case {
        Text text;
        Text separator;
        TextArray expected;
    };
    const Case cases[] = {
        {"", ",", {}},
        {"a", ",", {"a"}},
        {"a,b", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {",", ",", {""}},
        {"l1\r\nl2\r\n\r\n", "\r\n", {"l1", "l2", ""}},
        {kPair40 + "@x", "@", {kPair40, "x"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitText(c.text, c.separator), c.expected) << c.text;
    }
}

TEST(Blanks, AreTheAsciiSpaceAndTheFullWidthSpaceOnly) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks(kFullSpace + " a" + kFullSpace), "a");
    // Tab and newline are not blanks, so they stay.
    EXPECT_EQ(TrimBlanks("\ta\n"), "\ta\n");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    // B0 A1 is one character; its second byte and the next A1 are no blank.
    EXPECT_EQ(TrimBlanks("\xB0\xA1\xA1"), "\xB0\xA1\xA1");
    // RemoveBlanks drops blanks anywhere in the text, not only at its ends.
    EXPECT_EQ(RemoveBlanks(" a = 1 ;" + kFullSpace + "b=2"), "a=1;b=2");
    // A1 then a space is one pair, not a blank and a space.
    EXPECT_EQ(RemoveBlanks("\xB0\xA1\xA1\xA1 x\xA1 "), "\xB0\xA1x\xA1 ");
}

TEST(Cuts, CountBytesAndMaySplitAPair) {
    EXPECT_EQ(LeftBytes("abc", 2), "ab");
    EXPECT_EQ(LeftBytes("abc", 9), "abc");
    EXPECT_EQ(LeftBytes("abc", 0), "");
    // A negative count gives an empty text, as zero does.
    EXPECT_EQ(LeftBytes("abc", -1), "");
    EXPECT_EQ(LeftBytes(kZhong, 1), "\xD6");
    EXPECT_EQ(RightBytes("abc", 2), "bc");
    EXPECT_EQ(RightBytes("abc", 0), "");
    EXPECT_EQ(MidBytes("abcdef", 2, 3), "bcd");
    // MidBytes starts at a 1-based byte, and a start of 0 acts like 1. A length past the end is
    // clipped, so start 5 with length 9 gives "ef".
    EXPECT_EQ(MidBytes("abcdef", 0, 2), "ab");
    EXPECT_EQ(MidBytes("abcdef", 7, 2), "");
    EXPECT_EQ(MidBytes("abcdef", 5, 9), "ef");
    EXPECT_EQ(MidBytes("abcdef", 2, 0), "");
    // Without a length, the cut runs to the end of the text.
    EXPECT_EQ(MidBytes("abcdef", 3), "cdef");
    EXPECT_EQ(MidBytes("abcdef", 7), "");
}

}  // namespace
}  // namespace mvaddr
