/*
 * Checks how RegexObject::Replace expands a replacement after Execute has matched a pattern
 * against a text. It covers numbered and two-digit groups, $&, $`, $', $$, dollars left as
 * written, empty matches and a zero byte ending the replacement.
 */
#include <gtest/gtest.h>

#include "script/RegexObject.h"

namespace mvaddr {
namespace {

TEST(RegexReplacement, FollowsTheDollarRules) {
    // With "x*" the empty match is found at each of the 7 positions of the 6-character text,
    // giving seven dashes; with "(x)?(\d)" group 1 never takes part, so each digit becomes "[]".
    const struct {
        const char* name;
        Text pattern;
        Text replacement;
        Text expected;
    } cases[] = {
        // Searched text for every case: "ab12cd"
        {"groups by number", "(\\d)(\\d)", "$2$1", "ab21cd"},
        {"two digits when that group exists", "(\\d)(\\d)", "$12", "ab12cd"},
        {"one digit when two name no group", "(\\d)(\\d)", "$13", "ab13cd"},
        {"leading zero", "(\\d)(\\d)", "$02", "ab2cd"},
        {"group beyond the pattern stays", "(\\d)(\\d)", "$3", "ab$3cd"},
        {"$0 stays", "(\\d)(\\d)", "$0", "ab$0cd"},
        {"whole match", "\\d+", "[$&]", "ab[12]cd"},
        {"text before", "\\d+", "[$`]", "ab[ab]cd"},
        {"text after", "\\d+", "[$']", "ab[cd]cd"},
        {"dollar dollar", "\\d+", "$$1", "ab$1cd"},
        {"other dollar stays", "\\d+", "$x$", "ab$x$cd"},
        {"group that took no part", "(x)?(\\d)", "[$1]", "ab[][]cd"},
        {"no dollar", "\\d", "-", "ab--cd"},
        {"empty replacement", "\\d", "", "abcd"},
        {"empty matches", "x*", "-", "-a-b-1-2-c-d-"},
        {"ends at the first zero byte", "\\d+", Text("y\0z", 3), "abycd"},
    };
    for (const auto& c : cases) {
        // A fresh object per case, so no match of an earlier case can leak into the next.
        RegexObject regex;
        ASSERT_TRUE(regex.Execute(c.pattern, "ab12cd")) << c.name;
        EXPECT_EQ(regex.Replace(c.replacement), c.expected) << c.name;
    }
}

TEST(RegexReplacement, TwoDigitGroupNumbers) {
    Text pattern;
    for (int i = 0; i < 12; ++i) {
        pattern += "(.)";
    }
    RegexObject regex;
    ASSERT_TRUE(regex.Execute(pattern, "abcdefghijkl"));
    // With twelve groups, $12 and $11 name groups 12 and 11 ("l" and "k") rather than group 1
    // followed by a digit; $1 is "a".
    EXPECT_EQ(regex.Replace("$12$11$1"), "lka");
}

}  // namespace
}  // namespace mvaddr
