#include "kit/QtText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../support/MemoryLimitedChild.h"

namespace mvaddr {
namespace {

// `piece` `times` over, copied by doubling (fast also in unoptimised builds).
Text Repeated(const Text& piece, std::size_t times) {
    Text result(piece.size() * times, '\0');
    std::copy(piece.begin(), piece.end(), result.begin());
    for (std::size_t done = piece.size(); done < result.size(); done *= 2) {
        std::copy_n(result.begin(), std::min(done, result.size() - done), result.begin() + done);
    }
    return result;
}

TEST(QtText, CrossesTheEdgeInBothDirections) {
    const struct {
        Text text;
        QString string;
    } cases[] = {
        {"", ""},
        {"ab", "ab"},
        {"\xD6\xD0"
         "a\x80",
         QString::fromUtf8("\u4E2Da\u20AC")},
        // Long enough to cross the code-page conversions' chunk boundaries.
        {Repeated("\xD6\xD0"
                  "a",
                  1'000'000),
         QString::fromUtf8("\u4E2Da").repeated(1'000'000)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ToQString(c.text) == c.string) << c.text.substr(0, 20);
        EXPECT_TRUE(FromQString(c.string) == c.text) << c.text.substr(0, 20);
    }
}

// A text too large for the memory left crosses as the empty text instead of
// ending the program. The child process may grow by 4 MB; Qt's own UTF-8
// conversion of the 16 M characters wants 48 MB at once, a block the
// allocator always maps afresh (memory freed earlier cannot serve it).
TEST(QtText, ATextTooLargeForTheMemoryLeftCrossesEmpty) {
    if (!test::kAddressSpaceCapWorks) {
        GTEST_SKIP() << "the sanitizers need their address space";
    }
    constexpr std::size_t kHeadroom = 4 << 20;
    constexpr qsizetype kCharacters = 16 << 20;
    const QString string = QString::fromUtf8("\u4E2D").repeated(kCharacters);
    const Text text = Repeated("\xD6\xD0", kCharacters);
    EXPECT_EQ(test::ExitCodeWithMemoryHeadroom(kHeadroom,
                                               [&] { return FromQString(string).empty() ? 0 : 1; }),
              0);
    EXPECT_EQ(test::ExitCodeWithMemoryHeadroom(kHeadroom,
                                               [&] { return ToQString(text).isEmpty() ? 0 : 1; }),
              0);
}

}  // namespace
}  // namespace mvaddr
