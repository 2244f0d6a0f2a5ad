// The pattern language read by its own grammar: every case a pattern, a text
// and what the language finds there (every match as text@position), or that
// the pattern is refused. The options are the defaults: letters regardless of
// case, multi-line, global.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "script/RegexObject.h"

namespace mvaddr {
namespace {

// "中" and "文" in code page 936.
const Text kZhong = "\xD6\xD0";
const Text kWen = "\xCE\xC4";
// The full-width space of code page 936.
const Text kFullSpace = "\xA1\xA1";

// One row of the tables below. The name labels failures, and found is the expected Outcome text.
struct DialectCase {
    const char* name;
    Text pattern;
    Text text;
    std::optional<Text> found;  // none: the pattern is refused
};

const std::nullopt_t kRefused = std::nullopt;

// The matches of the last Execute as "text@position, ...".
Text Outcome(const RegexObject& regex) {
    // Positions come from MatchText as byte offsets, and matches are numbered from 1 up to
    // MatchCount.
    Text out;
    for (int match = 1; match <= regex.MatchCount(); ++match) {
        int position = -1;
        const Text found = regex.MatchText(match, &position);
        out += (match > 1 ? ", " : "") + found + "@" + std::to_string(position);
    }
    return out;
}

// A refused pattern must make Execute return false, leave no matches, and still report the refused
// pattern through Pattern.
void ExpectDialect(const DialectCase& c) {
    RegexObject regex;
    const bool ran = regex.Execute(c.pattern, c.text);
    if (!c.found) {
        EXPECT_FALSE(ran) << c.name << ": " << Outcome(regex);
        EXPECT_EQ(regex.MatchCount(), 0) << c.name;
        EXPECT_EQ(regex.Pattern(), c.pattern) << c.name;
        return;
    }
    // ASSERT inside this void helper returns only from the helper, so the test's later cases still
    // run.
    ASSERT_TRUE(ran) << c.name;
    EXPECT_EQ(Outcome(regex), *c.found) << c.name;
}

// With no groups, "\\1" is octal 1; with one group, "\\2" is octal 2. "[]" is an empty class that
// never matches, while "[^]" matches any character, a line feed included.
TEST(RegexDialect, AcceptsWhatTheLanguageAccepts) {
    const DialectCase cases[] = {
        {"four-digit unit escape", "\\u0041", "zA", "A@1"},
        {"class of Chinese characters", "[\\u4e00-\\u9fa5]+", "ab" + kZhong + kWen + "c",
         kZhong + kWen + "@2"},
        {"\\k is a letter without named groups", "\\k<n>", "k<n>", "k<n>@0"},
        {"unknown letter escapes are the letters", "a\\y\\C\\L\\l\\U", "xayCLlu", "ayCLlu@1"},
        {"\\8 is the digit", "\\8", "x8", "8@1"},
        {"\\1 without any group is octal 1", "\\1a",
         "a\x01"
         "a",
         "\x01"
         "a@1"},
        {"\\2 with one group is octal 2", "(a)\\2", "a a\x02", "a\x02@2"},
        {"class escape then a hyphen is no range", "[\\w-a]+", "!x-a!", "x-a@1"},
        {"[^] is any character", "a[^]b", "a\nb", "a\nb@0"},
        {"[] never matches", "a[]", "a", ""},
        {"[] in one branch", "a[]|b", "ab", "b@1"},
    };
    for (const auto& c : cases) {
        ExpectDialect(c);
    }
}

// Each text offers both what an engine escape would match and the plain letter, and only the
// letter matches. For example, "\\h" on " h" skips the space and finds the h at 1. "\\o{101}" is
// the letter o under a {101} quantifier.
TEST(RegexDialect, UnknownEscapesAreTheCharacterItself) {
    const DialectCase cases[] = {
        {"\\K", "a\\Kb", "ab aKb", "aKb@3"},
        {"\\C is no single code unit", "a\\C", "ab aC", "aC@3"},
        {"\\R", "\\R", "\nR", "R@1"},
        {"\\X", "\\X", "aX", "X@1"},
        {"\\h", "\\h", " h", "h@1"},
        {"\\H", "\\H", "aH", "H@1"},
        {"\\V", "\\V", "aV", "V@1"},
        {"\\N", "\\N", "aN", "N@1"},
        {"\\e", "\\e",
         "\x1B"
         "e",
         "e@1"},
        {"\\a", "\\a",
         "\x07"
         "a",
         "a@1"},
        {"\\G", "\\G", "ag", "g@1"},
        {"\\A", "\\A", "bA", "A@1"},
        {"\\z", "a\\z", "a az", "az@2"},
        {"\\Z", "a\\Z", "a aZ", "aZ@2"},
        {"\\p{L}", "\\p{L}", "ap{L}", "p{L}@1"},
        {"\\P{L}", "\\P{L}", "aP{L}", "P{L}@1"},
        {"\\g1", "(a)\\g1", "aa ag1", "ag1@3"},
        {"\\g<1>", "(a)\\g<1>", "aa ag<1>", "ag<1>@3"},
        {"\\g<0>", "a\\g<0>", "aa ag<0>", "ag<0>@3"},
        {"\\o{101} is o 101 times", "\\o{101}", "A" + Text(101, 'o'), Text(101, 'o') + "@1"},
        {"\\Q and \\E", "\\Q*\\E", "*QE", "QE@1"},
        {"\\E alone", "a\\Eb", "ab aEb", "aEb@3"},
        {"\\v is the vertical tab only", "\\v", "\n\v", "\v@1"},
        {"\\x takes two hex digits or is x", "\\x4", "\x04 x4", "x4@2"},
        {"\\x with two hex digits", "\\x41", "zA", "A@1"},
        {"\\u takes four hex digits or is u", "\\u41", "A u41", "u41@2"},
        {"\\c before a non-letter is c", "\\c1", "\x11 c1", "c1@2"},
        {"\\c before a letter is a control character", "\\cJ", "a\nb", "\n@1"},
        {"\\b in a class is backspace", "[\\b]", "b\x08", "\x08@1"},
        {"\\B in a class is B", "[\\B]", "aB", "B@1"},
        {"escaped punctuation", "\\.\\*\\-\\/", "a.*-/", ".*-/@1"},
    };
    for (const auto& c : cases) {
        ExpectDialect(c);
    }
}

// A back reference to a group that matched nothing matches empty text. "\\400" takes only two
// octal digits, giving a space followed by the digit 0, which is found at 1 in "a 0". "a\\0b"
// needs a zero byte between a and b, so "ab" has no match.
TEST(RegexDialect, BackReferencesAndOctalEscapes) {
    const DialectCase cases[] = {
        {"a group that comes later is empty", "\\1(a)", "a", "a@0"},
        {"a group of another branch is empty", "(a)|b\\1", "b", "b@0"},
        {"a group that took no part is empty", "(a)?b\\1", "b", "b@0"},
        {"a group that took part", "(a)b\\1", "ab aba", "aba@3"},
        {"ten groups make \\10 a reference", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", "abcdefghijj",
         "abcdefghijj@0"},
        {"octal 40 and then 0", "\\400", "a 0", " 0@1"},
        {"three octal digits", "\\101", "zA", "A@1"},
        {"octal 0", "a\\0b", "ab", ""},
        {"octal 12 is a line feed", "\\12", "a\nb", "\n@1"},
        {"octal 1 and then 8", "\\18",
         "\x01"
         "8",
         "\x01"
         "8@0"},
        {"\\9 is the digit", "\\9", "9", "9@0"},
        {"octal escapes in a class", "[\\101\\8]+", "zA8", "A8@1"},
        // A group number that names a group followed by a digit that makes the
        // number too big reads differently by the language's two readings
        // (the group and the digit, or an octal escape).
        {"group and digit, or octal", "(a)\\11", "aa1 a\t", kRefused},
        {"case of a reference ignored", "(a)\\1", "aA", "aA@0"},
    };
    for (const auto& c : cases) {
        ExpectDialect(c);
    }
}

// "[]a]" is the empty class followed by "a]", so it never matches, and "[^]a]" is any character
// followed by "a]". A class escape next to a hyphen makes the hyphen a plain character. "\\s"
// leaves out the double-byte full-width space.
TEST(RegexDialect, ClassesAsTheLanguageReadsThem) {
    const DialectCase cases[] = {
        {"[] then text is no class of ]", "[]a]", "a] a", ""},
        {"[^] then text", "[^]a]", "xa]", "xa]@0"},
        {"[ inside a class", "[[]+", "a[[", "[[@1"},
        {"POSIX name is plain characters", "[[:alpha:]]", "a :]", ":]@2"},
        {"hyphen first and last", "[-a][a-]", "a--a", "a-@0, -a@2"},
        {"class escape before a hyphen at the end", "[a-\\d]+", "x-1a", "-1a@1"},
        {"\\s is ASCII white space", "\\s+", "a \t\v\f\r\n" + kFullSpace, " \t\v\f\r\n@1"},
        {"range out of order", "[z-a]", "a", kRefused},
        {"range by escapes", "[\\x41-\\x43]+", "zABCD", "ABC@1"},
        {"any unit of the basic plane", "[\\u0000-\\uFFFF]", kZhong, kZhong + "@0"},
        {"a surrogate matches nothing", "a|\\uD800", "ab", "a@0"},
        {"negated surrogate class is any character", "[^\\uD800]", "x", "x@0"},
        {"\\c before a non-letter in a class", "[\\c1]+", "\x11 c1", "c1@2"},
    };
    for (const auto& c : cases) {
        ExpectDialect(c);
    }
}

// In each pattern the escape is read as a plain letter, and the bracket after it opens a class.
// Everything inside that class is a plain character, so no group, option or verb is seen and
// nothing is refused. For example, "\\c[(?<n>x)]" matches a c followed by the x.
TEST(RegexDialect, EscapesLongerThanTwoUnitsHideNoSyntax) {
    const DialectCase cases[] = {
        {"\\c then a class with a named group", "\\c[(?<n>x)]", "\x1Bx cx", "cx@3"},
        {"\\Q then a class with a named group", "\\Q[\\E(?<n>x)]", "x Qx", "Qx@2"},
        {"\\Q then a class with an inline option", "\\Q[\\E(?s)a.b]", "a\nb Qs", "Qs@4"},
        {"\\c then a class with an atomic group", "\\c[(?>a+)a]", "aa c+", "c+@3"},
        {"\\c then a class with a verb", "\\c[a(*ACCEPT)b]", "ab cA", "cA@3"},
        {"\\E between quantifiers", "a+\\E+ab", "aab aEEab", "aEEab@4"},
        {"{,3} is plain text", "x{,3}", "xxx x{,3}", "x{,3}@4"},
    };
    for (const auto& c : cases) {
        ExpectDialect(c);
    }
}

// A lazy "{1,3}?" takes one a at a time, giving two matches in "aa". Braces that do not form a
// valid bound are plain text, but a valid bound with nothing before it to repeat is refused.
TEST(RegexDialect, QuantifiersWhereTheLanguagePutsThem) {
    const DialectCase cases[] = {
        {"bounds out of order", "a{2,1}", "aa", kRefused},
        {"lone {", "a{", "a{", "a{@0"},
        {"lone }", "a}", "a}", "a}@0"},
        {"] outside a class", "a]", "a]", "a]@0"},
        {"spaced braces are text", "a{1, 2}", "a{1, 2}", "a{1, 2}@0"},
        {"braces with a letter are text", "a{x}", "a{x}", "a{x}@0"},
        {"open brace bound", "a{2,}", "a aaa", "aaa@2"},
        {"lazy brace", "a{1,3}?", "aa", "a@0, a@1"},
        {"braces with nothing to repeat", "{2}", "{2}", kRefused},
        {"braces after a quantifier", "a{2}{3}", "aaaaaa", kRefused},
        {"quantifier after a quantifier", "a**", "aa", kRefused},
        {"quantifier after a lazy quantifier", "a*??", "aa", kRefused},
        {"nothing to repeat", "*a", "a", kRefused},
        {"nothing to repeat after |", "a|*", "a", kRefused},
        {"nothing to repeat in a group", "(*a)", "a", kRefused},
        {"repeated ^", "^*a", "a", kRefused},
        {"repeated word boundary", "\\b+a", "a", kRefused},
        {"repeated lookahead", "(?=a)*a", "a", kRefused},
        {"pattern ending in a backslash", "a\\", "a\\", kRefused},
        {"unopened group", "a)", "a)", kRefused},
        {"bound beyond the engine's limit", "a{70000}", "a", kRefused},
    };
    for (const auto& c : cases) {
        ExpectDialect(c);
    }
}

// Lookaheads and "(?:" (RegexObject.PatternLanguageLookalikesStillMatch) and
// the refusal of the engine's other groups and of possessive quantifiers
// (RegexObject.EngineSyntaxOutsideThePatternLanguageIsABadPattern) stand in
// the object's tests.
TEST(RegexDialect, GroupsTheLanguageHas) {
    // The empty branch lets "(|a)()b" match a lone b, and nesting is accepted up to 200 groups
    // deep.
    const DialectCase cases[] = {
        {"empty group and empty branch", "(|a)()b", "b ab", "b@0, ab@2"},
        {"groups nested 200 deep", Text(200, '(') + "a" + Text(200, ')'), "a", "a@0"},
        {"groups nested deeper than the engine allows", Text(201, '(') + "a" + Text(201, ')'), "a",
         kRefused},
    };
    for (const auto& c : cases) {
        ExpectDialect(c);
    }
}

TEST(RegexDialect, GroupsKeepTheirPositions) {
    RegexObject regex;
    // Positions count bytes: after "x", the double-byte character starts at byte 1 and the "7" at
    // byte 3. The optional back reference takes the second double-byte character.
    ASSERT_TRUE(regex.Execute("(\\u4e2d)(\\d)\\1?", "x" + kZhong + "7" + kZhong));
    ASSERT_EQ(regex.MatchCount(), 1);
    EXPECT_EQ(regex.GroupCount(), 2);
    int position = -1;
    EXPECT_EQ(regex.GroupText(1, 1, &position), kZhong);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(regex.GroupText(1, 2, &position), "7");
    EXPECT_EQ(position, 3);
    EXPECT_EQ(regex.MatchText(1), kZhong + "7" + kZhong);
}

}  // namespace
}  // namespace mvaddr
