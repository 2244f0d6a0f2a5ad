/*
 * Tests RegexObject, which runs a pattern over a text with Execute and keeps every match for later
 * calls. Match and group numbers start at 1, and positions are byte offsets into the given text.
 * Replace reuses the pattern, text and options of the last Execute. A failed Execute empties the
 * results but keeps the pattern, and copies keep their outcome after the object they came from
 * runs again or is destroyed.
 */
#include "script/RegexObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/TextBetween.h"

namespace mvaddr {
namespace {

// "中" in code page 936.
const Text kZhong = "\xD6\xD0";

TEST(RegexObject, FindsEveryMatchAndItsGroups) {
    RegexObject regex;
    ASSERT_TRUE(regex.Execute("/(\\d+)", "a/12/b/345"));
    EXPECT_EQ(regex.MatchCount(), 2);
    EXPECT_EQ(regex.MatchText(1), "/12");
    EXPECT_EQ(regex.MatchText(2), "/345");
    EXPECT_EQ(regex.GroupText(1, 1), "12");
    EXPECT_EQ(regex.GroupText(2, 1), "345");
    EXPECT_EQ(regex.GroupCount(), 1);
    EXPECT_EQ(regex.Pattern(), "/(\\d+)");
}

TEST(RegexObject, TakesTheCharsetOutOfAnHtmlHead) {
    const Text head =
        "<html>\n<head>\n<title>t</title>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
        "<meta charset=\"utf-8\">\n</head>";
    RegexObject regex;
    // Dot stops at a line feed, so each meta line gives at most one match. "[^\\w]?" skips the
    // quote before the charset name.
    ASSERT_TRUE(regex.Execute("<meta.+?charset=[^\\w]?([-\\w]+)", head));
    EXPECT_EQ(regex.MatchCount(), 2);
    EXPECT_EQ(regex.GroupText(1, 1), "gb2312");
    EXPECT_EQ(regex.GroupText(2, 1), "utf-8");
}

TEST(RegexObject, FollowsTheOptions) {
    // The flags are passed to Execute in the order caseSensitive, multiLine, global.
    const struct {
        const char* name;
        Text pattern;
        Text text;
        bool caseSensitive;
        bool multiLine;
        bool global;
        int count;
    } cases[] = {
        {"case ignored by default", "ABC", "abc", false, true, true, 1},
        {"case sensitive", "ABC", "abc", true, true, true, 0},
        {"^ at a line start by default", "^b", "a\nb", false, true, true, 1},
        {"^ only at the start without multi-line", "^b", "a\nb", false, false, true, 0},
        {"$ at a line end by default", "a$", "a\nb", false, true, true, 1},
        {"$ only at the very end without multi-line", "a$", "a\n", false, false, true, 0},
        {"dot stops at a line feed", ".+", "ab\ncd", false, true, true, 2},
        {"dot takes a carriage return", "a.b", "a\rb", false, true, true, 1},
        {"global false finds one", "a", "aaa", false, true, false, 1},
        {"global finds all", "a", "aaa", false, true, true, 3},
        {"empty matches step one character", "x*", "axxb", false, true, true, 4},
        {"empty pattern matches at every character", "", kZhong + "a", false, true, true, 3},
        {"\\d is ASCII only", "\\d", "\xA3\xB1", false, true, true, 0},  // full-width 1
        {"\\w is ASCII only", "\\w", kZhong, false, true, true, 0},
        {"a double-byte character is one character", "^.$", kZhong, false, true, true, 1},
        {"bracket class of double-byte characters", "[" + kZhong + "]+", "a" + kZhong + kZhong,
         false, true, true, 1},
        {"no match", "z(\\d)", "abc", false, true, true, 0},
    };
    for (const auto& c : cases) {
        RegexObject regex;
        EXPECT_TRUE(regex.Execute(c.pattern, c.text, c.caseSensitive, c.multiLine, c.global))
            << c.name;
        EXPECT_EQ(regex.MatchCount(), c.count) << c.name;
    }
}

TEST(RegexObject, LineMatchesAndLazyRuns) {
    RegexObject regex;
    ASSERT_TRUE(regex.Execute(".+", "ab\ncd"));
    EXPECT_EQ(regex.MatchText(1), "ab");
    EXPECT_EQ(regex.MatchText(2), "cd");
    ASSERT_TRUE(regex.Execute("<.+?>", "<a><b>"));
    EXPECT_EQ(regex.MatchText(1), "<a>");
}

TEST(RegexObject, NumbersOutOfRangeGiveEmptyTexts) {
    RegexObject regex;
    // Match 1 is "a" at 0, where group 2 took no part; match 2 is "ab".
    ASSERT_TRUE(regex.Execute("(a)(b)?", "a ab"));
    ASSERT_EQ(regex.MatchCount(), 2);
    for (const int index : {0, -1, 3}) {
        int position = 99;
        // A number out of range gives empty text and sets the position to -1.
        EXPECT_EQ(regex.MatchText(index, &position), "") << index;
        EXPECT_EQ(position, -1) << index;
    }
    EXPECT_EQ(regex.GroupText(1, 0), "");
    EXPECT_EQ(regex.GroupText(1, 3), "");
    EXPECT_EQ(regex.GroupText(3, 1), "");
    EXPECT_EQ(regex.GroupText(0, 1), "");
    EXPECT_EQ(regex.GroupText(1, 2), "") << "group that took no part";
    EXPECT_EQ(regex.GroupText(2, 2), "b");
    EXPECT_EQ(regex.GroupCount(), 2);
}

TEST(RegexObject, AGroupThatTookNoPartIsEmpty) {
    RegexObject regex;
    ASSERT_TRUE(regex.Execute("(x)|(y)", "y"));
    int position = 99;
    EXPECT_EQ(regex.GroupText(1, 1, &position), "");
    EXPECT_EQ(position, -1);
    EXPECT_EQ(regex.GroupText(1, 2, &position), "y");
    EXPECT_EQ(position, 0);
}

TEST(RegexObject, NothingMatchedGivesNoGroups) {
    RegexObject regex;
    ASSERT_TRUE(regex.Execute("(a)(b)", "xyz"));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.MatchText(1), "");
    EXPECT_EQ(regex.GroupCount(), 0);
}

TEST(RegexObject, ABadPatternFailsAndKeepsThePattern) {
    RegexObject regex;
    ASSERT_TRUE(regex.Execute("(a)", "a"));
    // The unclosed group fails, and the outcome of the earlier successful Execute is cleared with
    // it.
    EXPECT_FALSE(regex.Execute("(", "a(b"));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.MatchText(1), "");
    EXPECT_EQ(regex.GroupCount(), 0);
    EXPECT_EQ(regex.Pattern(), "(");
    EXPECT_EQ(regex.Replace("x"), "");
    // The object stays usable.
    EXPECT_TRUE(regex.Execute("b", "a(b"));
    EXPECT_EQ(regex.MatchCount(), 1);
}

// Each pattern must fail to run, leave no matches, and keep its text in Pattern.
TEST(RegexObject, EngineSyntaxOutsideThePatternLanguageIsABadPattern) {
    // The engine would accept each of these and match; to the pattern
    // language they are syntax errors.
    const struct {
        const char* name;
        Text pattern;
        Text text;
    } cases[] = {
        {"possessive *", "a*+", "aa"},
        {"possessive +", "a++", "aa"},
        {"possessive ?", "a?+", "a"},
        {"possessive {n}", "a{2}+", "aa"},
        {"possessive {n,m}", "a{1,2}+b", "ab"},
        {"possessive after a lazy quantifier", "a+?+", "aa"},
        {"possessive on a group", "(ab)*+", "ab"},
        {"atomic group", "(?>a+)b", "aab"},
        {"lookbehind", "(?<=a)b", "ab"},
        {"negative lookbehind", "(?<!x)b", "ab"},
        {"named group", "(?<n>a)", "a"},
        {"named group, P form", "(?P<n>a)", "a"},
        {"named group, quoted form", "(?'n'a)", "a"},
        {"inline option", "(?i)a", "A"},
        {"inline option group", "(?i:a)", "A"},
        {"inline option turned off", "(?-i)a", "a"},
        {"comment group", "a(?#note)", "a"},
        {"branch reset group", "(?|(a)|(b))", "a"},
        {"recursion", "a(?R)?", "aa"},
        {"condition", "(a)?(?(1)b|c)", "ab"},
        {"verb", "a(*FAIL)|b", "b"},
        {"start-of-pattern setting", "(*UCP)\\w", "a"},
        {"group syntax after a class", "[(](?<n>a)", "(a"},
        {"possessive after a double-byte character",
         "\x81\x5C"
         "++",
         "\x81\x5C"},
    };
    for (const auto& c : cases) {
        RegexObject regex;
        EXPECT_FALSE(regex.Execute(c.pattern, c.text)) << c.name;
        EXPECT_EQ(regex.MatchCount(), 0) << c.name;
        EXPECT_EQ(regex.Pattern(), c.pattern) << c.name;
    }
}

// Each pattern must run, and its first match must equal the given text.
TEST(RegexObject, PatternLanguageLookalikesStillMatch) {
    // Escaped and bracketed characters are plain characters; lookahead,
    // non-capturing groups and lazy quantifiers belong to the language.
    const struct {
        const char* name;
        Text pattern;
        Text text;
        Text first;
    } cases[] = {
        {"lookahead", "a(?=b)", "acab", "a"},
        {"negative lookahead", "a(?!c)", "acab", "a"},
        {"non-capturing group", "(?:ab)+", "abab", "abab"},
        {"lazy quantifiers", "a+?b??c*?d{1,2}?", "aacd", "aacd"},
        {"escaped parenthesis before ?<", "\\(?<n>", "<n>", "<n>"},
        {"escaped quantifier after a quantifier", "a+\\+", "aa+", "aa+"},
        {"group syntax inside a class", "[(?<]+", "x(?<", "(?<"},
        {"escaped bracket inside a class", "[\\](?]+", "](?", "](?"},
        {"quantified lookahead group", "(?:a|b)+(?=c)", "abc", "ab"},
        {"a brace that is no quantifier", "a+{x}", "aa{x}", "aa{x}"},
        // "\x81\x7B" is one character whose second byte is "{", and
        // "\x81\x5C" one whose second byte is a backslash.
        {"second byte of a character is no brace",
         "\x81\x7B"
         "2}+",
         "\x81\x7B"
         "2}}",
         "\x81\x7B"
         "2}}"},
        {"second byte of a character escapes nothing",
         "\x81\x5C"
         "(?:a)",
         "\x81\x5C"
         "a",
         "\x81\x5C"
         "a"},
    };
    for (const auto& c : cases) {
        RegexObject regex;
        ASSERT_TRUE(regex.Execute(c.pattern, c.text)) << c.name;
        EXPECT_EQ(regex.MatchText(1), c.first) << c.name;
    }
}

TEST(RegexObject, ARunawaySearchGivesUpAsAFailure) {
    // Nested repeats over a text they cannot end on backtrack without end;
    // the engine's step limit turns that into a failed Execute.
    RegexObject regex;
    // Forty a's followed by "!" can never reach "$", so the nested repeats keep retrying until the
    // step limit. The pattern is still kept after the failure.
    EXPECT_FALSE(regex.Execute("(\\w+\\s?)+$", Text(40, 'a') + "!"));
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.Pattern(), "(\\w+\\s?)+$");
}

TEST(RegexObject, BeforeAnyExecuteEverythingIsEmpty) {
    const RegexObject regex;
    EXPECT_EQ(regex.Pattern(), "");
    EXPECT_EQ(regex.Replace("x"), "");
    EXPECT_EQ(regex.MatchCount(), 0);
    EXPECT_EQ(regex.GroupCount(), 0);
    EXPECT_EQ(regex.MatchText(1), "");
    EXPECT_EQ(regex.GroupText(1, 1), "");
}

TEST(RegexObject, QuoteMarkStandsForADoubleQuote) {
    // The sixth argument replaces the token with a double quote before the pattern is used, and
    // Pattern reports the replaced form. Without it the token stays as written and does not match.
    const Text pattern = Text("a") + kQuoteMarkToken + "b";
    RegexObject regex;
    ASSERT_TRUE(regex.Execute(pattern, "a\"b", false, true, true, true));
    EXPECT_EQ(regex.Pattern(), "a\"b");
    EXPECT_EQ(regex.MatchCount(), 1);
    ASSERT_TRUE(regex.Execute(pattern, "a\"b"));
    EXPECT_EQ(regex.Pattern(), pattern);
    EXPECT_EQ(regex.MatchCount(), 0);
}

// Each case checks the text and the byte position of a match, or of one of its groups.
TEST(RegexObject, PositionsCountBytesFromZero) {
    const struct {
        const char* name;
        Text pattern;
        Text text;
        int match;
        int group;  // 0: ask for the match itself
        Text expected;
        int position;
    } cases[] = {
        {"first match", "a", "aab", 1, 0, "a", 0},
        {"second match", "a", "aab", 2, 0, "a", 1},
        {"after a double-byte character", "a", kZhong + "aa", 1, 0, "a", 2},
        {"double-byte match", kZhong + "+", "ab" + kZhong + kZhong + "c", 1, 0, kZhong + kZhong, 2},
        {"group after double-byte text", "/(\\d+)", kZhong + "/" + kZhong + "/42", 1, 1, "42", 6},
        {"group where its text also stands earlier in the match", "a(a)", "xaa", 1, 1, "a", 2},
        {"empty group", "a()b", "xab", 1, 1, "", 2},
        {"euro sign is one byte", "a",
         "\x80"
         "a",
         1, 0, "a", 1},
        {"euro sign before a double-byte character", "a", "\x80" + kZhong + "a", 1, 0, "a", 3},
        {"group looking ahead past its match", "a(?=(a*b))", kZhong + "aab", 1, 1, "ab", 3},
        {"match inside the group before it", "a(?=(a*b))", kZhong + "aab", 2, 0, "a", 3},
        {"its group", "a(?=(a*b))", kZhong + "aab", 2, 1, "b", 4},
        {"outer of nested groups", "((a)(b))c", kZhong + "x" + kZhong + "abc", 1, 1, "ab", 5},
        {"inner of nested groups", "((a)(b))c", kZhong + "x" + kZhong + "abc", 1, 3, "b", 6},
        {"after a long ASCII run", "k", kZhong + "0123456789abcdefghij" + kZhong + "k", 1, 0, "k",
         24},
        {"inside a long ASCII run", "j", kZhong + "0123456789abcdefghij" + kZhong + "k", 1, 0, "j",
         21},
        {"empty match at the end", "$", kZhong + "a", 1, 0, "", 3},
        {"after a lone lead byte", "b",
         "\x81"
         "9" +
             kZhong + "b",
         1, 0, "b", 4},
    };
    for (const auto& c : cases) {
        RegexObject regex;
        ASSERT_TRUE(regex.Execute(c.pattern, c.text)) << c.name;
        int position = 99;
        const Text found = c.group == 0 ? regex.MatchText(c.match, &position)
                                        : regex.GroupText(c.match, c.group, &position);
        EXPECT_EQ(found, c.expected) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
    }
}

TEST(RegexObject, MalformedBytesKeepTheirPlace) {
    // A lone lead byte, an undefined pair and a lead byte at the end: the
    // matches around them still come back as the bytes that were given.
    const Text text = Text("\x81") + "9a1" + "\xFF" + "b22" + "\xA1";
    RegexObject regex;
    ASSERT_TRUE(regex.Execute("[a-z](\\d+)", text));
    ASSERT_EQ(regex.MatchCount(), 2);
    int position = 0;
    EXPECT_EQ(regex.GroupText(2, 1, &position), "22");
    EXPECT_EQ(position, 6);
    // "$&" is the whole match, so each match is wrapped in angle brackets and every other byte
    // stays where it was.
    EXPECT_EQ(regex.Replace("<$&>"), Text("\x81") + "9<a1>" + "\xFF" + "<b22>" + "\xA1");
}

TEST(RegexObject, PositionsHoldThroughALongMixedText) {
    // Words among double-byte characters, one-byte euro signs and lone lead
    // bytes, each put where the test knows its byte position.
    Text text;
    // Records the byte offset at which each word starts, before the word is appended.
    std::vector<int> wordPositions;
    for (int word = 0; word < 3000; ++word) {
        if (word % 3 == 0) {
            text += kZhong;
        }
        if (word % 7 == 0) {
            text += "\x80";
        }
        if (word % 11 == 0) {
            text += "\x81:";
        }
        wordPositions.push_back(static_cast<int>(text.size()));
        // Every fifth word is followed by two double-byte characters after its space.
        text += "w" + std::to_string(word) + (word % 5 == 0 ? " " + kZhong + kZhong : " ");
    }
    RegexObject regex;
    ASSERT_TRUE(regex.Execute("w(\\d+)", text));
    ASSERT_EQ(regex.MatchCount(), 3000);
    for (int word = 0; word < 3000; ++word) {
        int position = -1;
        EXPECT_EQ(regex.MatchText(word + 1, &position), "w" + std::to_string(word));
        EXPECT_EQ(position, wordPositions[static_cast<std::size_t>(word)]) << "word " << word;
        EXPECT_EQ(regex.GroupText(word + 1, 1, &position), std::to_string(word));
        EXPECT_EQ(position, wordPositions[static_cast<std::size_t>(word)] + 1) << "word " << word;
    }
}

TEST(RegexObject, TextEndsAtItsFirstZeroByte) {
    RegexObject regex;
    // The b follows a zero byte, so only "a" is searched and nothing is found.
    ASSERT_TRUE(regex.Execute("b", std::string("a\0b", 3)));
    EXPECT_EQ(regex.MatchCount(), 0);
}

TEST(RegexObject, ReplacesWithTheOptionsOfTheLastExecute) {
    RegexObject regex;
    ASSERT_TRUE(regex.Execute("(\\d)(\\d)", "a12b34"));
    // "$2$1" swaps the two digits of each match. With global off only the first pair is replaced,
    // and case is ignored so "B" replaces both b's. With no match the text comes back unchanged.
    EXPECT_EQ(regex.Replace("[$2$1]"), "a[21]b[43]");
    ASSERT_TRUE(regex.Execute("(\\d)(\\d)", "a12b34", false, true, false));
    EXPECT_EQ(regex.Replace("[$2$1]"), "a[21]b34");
    ASSERT_TRUE(regex.Execute("B", "abcb"));
    EXPECT_EQ(regex.Replace(kZhong), "a" + kZhong + "c" + kZhong);
    ASSERT_TRUE(regex.Execute("z", "abc"));
    EXPECT_EQ(regex.Replace("y"), "abc");
}

TEST(RegexObject, CopiesShareTheOutcomeAndLiveOnTheirOwn) {
    RegexObject source;
    ASSERT_TRUE(source.Execute("/(\\d+)", "a/12/b/345"));
    // The copy keeps the outcome it was made from, while the source runs a new search that finds
    // nothing.
    RegexObject copy = source.Copy();
    ASSERT_TRUE(source.Execute("x", "y"));
    EXPECT_EQ(source.MatchCount(), 0);
    EXPECT_EQ(copy.MatchCount(), 2);
    EXPECT_EQ(copy.GroupText(2, 1), "345");
    EXPECT_EQ(copy.Pattern(), "/(\\d+)");
    // Replace on the copy uses the copied text "a/12/b/345" and its pattern, giving "a#/b#".
    EXPECT_EQ(copy.Replace("#"), "a#/b#");
    source.Destroy();
    EXPECT_EQ(copy.MatchText(1), "/12");
    EXPECT_EQ(source.MatchCount(), 0);
}

}  // namespace
}  // namespace mvaddr
