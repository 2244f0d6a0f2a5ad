/*
 * Checks TextBetween, which returns what lies after the first left mark found from a 1-based start
 * and before the next right mark, or an empty text when either mark is missing or empty. Marks
 * match whole characters only, so a right mark never matches the second byte of a two-byte pair. A
 * mark equal to the quote token is matched against a double quote in the text, not against its own
 * bytes. Case counts unless IgnoreAscii is given.
 */
#include "text/TextBetween.h"

#include <gtest/gtest.h>

namespace mvaddr {
namespace {

TEST(TextBetween, CutsBetweenTheMarks) {
    const struct {
        const char* name;
        Text text;
        Text left;
        Text right;
        // The 1-based byte position from which the left mark is searched; a start past the end of
        // the text gives an empty result.
        int start;
        CaseRule rule;
        Text expected;
    } cases[] = {
        {"jsonp answer", "callback({\"a\":1})", "callback(", ")", 1, CaseRule::Exact, "{\"a\":1}"},
        {"a ) in a string cuts short", "callback({\"a\":\"x)y\"})", "callback(", ")", 1,
         CaseRule::Exact, "{\"a\":\"x"},
        {"no left mark", "{\"a\":1}", "callback(", ")", 1, CaseRule::Exact, ""},
        {"no right mark", "callback({}", "callback(", ")", 1, CaseRule::Exact, ""},
        {"cookie keeps its blank", "Set-Cookie: a=1; path=/", "Set-Cookie:", ";", 1,
         CaseRule::Exact, " a=1"},
        {"cookie without ;", "Set-Cookie: c=3", "Set-Cookie:", ";", 1, CaseRule::Exact, ""},
        {"left mark at the very end", "abc(", "(", ")", 1, CaseRule::Exact, ""},
        {"marks side by side", "a()", "(", ")", 1, CaseRule::Exact, ""},
        {"first left mark", "[1][2]", "[", "]", 1, CaseRule::Exact, "1"},
        {"start past the first", "[1][2]", "[", "]", 2, CaseRule::Exact, "2"},
        {"case counts", "CALLBACK(x)", "callback(", ")", 1, CaseRule::Exact, ""},
        {"case ignored", "CALLBACK(x)", "callback(", ")", 1, CaseRule::IgnoreAscii, "x"},
        {"quote token matches a quote", "a=\"v\"", "#\xD2\xFD\xBA\xC5", "#\xD2\xFD\xBA\xC5", 1,
         CaseRule::Exact, "v"},
        {"quote token does not match itself", "#\xD2\xFD\xBA\xC5v#\xD2\xFD\xBA\xC5",
         "#\xD2\xFD\xBA\xC5", "#\xD2\xFD\xBA\xC5", 1, CaseRule::Exact, ""},
        {"no right mark inside a pair", "(\x81\x40x@", "(", "@", 1, CaseRule::Exact, "\x81\x40x"},
        {"empty right mark", "(abc", "(", "", 1, CaseRule::Exact, ""},
        {"empty left mark finds position 1", "ab)cd)", "", ")", 4, CaseRule::Exact, "ab"},
        {"start beyond the text", "(a)", "(", ")", 9, CaseRule::Exact, ""},
        {"empty text", "", "(", ")", 1, CaseRule::Exact, ""},
    };
    // An empty left mark is found at position 1 whatever the start. So "ab)cd)" with start 4 still
    // cuts from the beginning up to the first ")", giving "ab".
    for (const auto& c : cases) {
        EXPECT_EQ(TextBetween(c.text, c.left, c.right, c.start, c.rule), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace mvaddr
