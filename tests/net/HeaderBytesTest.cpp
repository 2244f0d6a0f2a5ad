// Header lines as bytes, without a server.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "net/HeaderBytes.h"

namespace mvaddr {
namespace {

// Each block is split two ways. SplitResponseLines ends lines at CR LF or at a bare LF, while
// SplitAtCrLf splits only at CR LF. Neither keeps an empty piece after a final line end.
struct LinesCase {
    const char* name;
    Text block;
    TextArray responseLines;  // SplitResponseLines
    TextArray requestParts;   // SplitAtCrLf
};

void PrintTo(const LinesCase& c, std::ostream* out) {
    *out << c.name;
}

class HeaderBytesTest : public ::testing::TestWithParam<LinesCase> {};

// A lone CR ends a line in neither splitter, and a non-ASCII byte just before an LF stays with its
// line.
TEST_P(HeaderBytesTest, SplitsTheBlockAtItsLineEnds) {
    EXPECT_EQ(SplitResponseLines(GetParam().block), GetParam().responseLines);
    EXPECT_EQ(SplitAtCrLf(GetParam().block), GetParam().requestParts);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, HeaderBytesTest,
    ::testing::Values(
        LinesCase{"Empty", "", {}, {}},
        LinesCase{"CrLf", "A: 1\r\nB: 2\r\n", {"A: 1", "B: 2"}, {"A: 1", "B: 2"}},
        LinesCase{"BareLineFeed", "A: 1\nB: 2", {"A: 1", "B: 2"}, {"A: 1\nB: 2"}},
        LinesCase{"LoneCarriageReturnStays", "A: 1\rB\r\n", {"A: 1\rB"}, {"A: 1\rB"}},
        LinesCase{"EmptyLinesBetween", "A\r\n\r\nB\r\n", {"A", "", "B"}, {"A", "", "B"}},
        LinesCase{"LastLineWithoutEnd", "A\r\nB", {"A", "B"}, {"A", "B"}},
        LinesCase{"TwoByteCharacterBeforeLineFeed", "X: \xD6\n", {"X: \xD6"}, {"X: \xD6\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// BeginsWithIgnoringCase needs the whole prefix, colon included. A folded line starts with a blank
// or a tab, and an empty line is not folded. TrimWhitespace removes only ASCII blanks and tabs,
// and HoldsLineBreak is true for a bare CR.
TEST(HeaderBytesTest, ReadsNamesFoldsAndBlanksAsBytes) {
    EXPECT_TRUE(BeginsWithIgnoringCase("set-COOKIE: a", "Set-Cookie:"));
    EXPECT_FALSE(BeginsWithIgnoringCase("Set-Cookie", "Set-Cookie:"));
    EXPECT_TRUE(IsFoldedLine(" more"));
    EXPECT_TRUE(IsFoldedLine("\tmore"));
    EXPECT_FALSE(IsFoldedLine("A: 1"));
    EXPECT_FALSE(IsFoldedLine(""));
    EXPECT_EQ(TrimWhitespace(" \t a b \t"), "a b");
    EXPECT_EQ(TrimWhitespace("\xA1\xA1"), "\xA1\xA1");  // a full-width blank is no whitespace here
    EXPECT_TRUE(HoldsLineBreak("a\rb"));
    EXPECT_FALSE(HoldsLineBreak("a b"));
}

}  // namespace
}  // namespace mvaddr
