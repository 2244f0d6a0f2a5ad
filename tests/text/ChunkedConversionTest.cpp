#include "text/ChunkedConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "text/CodePage.h"

namespace mvaddr {
namespace {

TEST(WorstCaseLength, IsComputedInSizeTWithoutOverflow) {
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    // The counts from which the worst case no longer fits in 32 bits: 716 M
    // units into UTF-8 (3 bytes each), 1,073,741,814 into 936 (2 bytes each).
    EXPECT_EQ(WorstCaseLength(716'000'000, 3), std::optional<std::size_t>(2'148'000'030));
    EXPECT_EQ(WorstCaseLength(1'073'741'814, 2), std::optional<std::size_t>(2'147'483'648));
    EXPECT_EQ(WorstCaseLength(0, 3), std::optional<std::size_t>(30));
    EXPECT_EQ(WorstCaseLength(kMax / 3 - 10, 3), std::optional<std::size_t>(kMax / 3 * 3));
    EXPECT_EQ(WorstCaseLength(kMax / 3, 3), std::nullopt);
    EXPECT_EQ(WorstCaseLength(kMax - 9, 1), std::nullopt);
    EXPECT_EQ(WorstCaseLength(kMax, 0), std::nullopt);
}

// Every chunk length from one byte or unit up puts boundaries inside
// multi-byte characters and between the halves of a surrogate pair; the
// converter carries them over, so the result is that of one conversion.
TEST(ChunkedConversion, BoundariesInsideCharactersChangeNothing) {
    const struct {
        std::string_view bytes;
        int codePage;
        std::u16string_view units;
    } decodes[] = {
        // UTF-8 of one to four bytes per character, and a malformed byte.
        {"a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF"
         "b",
         kUtf8CodePage, u"a\u00E9\u4E2D\U0001F600\uFFFDb"},
        {"a\xD6\xD0\x80"
         "b\xA8\xA6",
         kGbkCodePage, u"a\u4E2D\u20ACb\u00E9"},
    };
    const struct {
        std::u16string_view units;
        int codePage;
        std::string_view bytes;
    } encodes[] = {
        {u"a\u00E9\u4E2D\U0001F600b", kUtf8CodePage,
         "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"
         "b"},
        // A character that 936 lacks is one "?", also when a boundary splits
        // its surrogate pair.
        {u"a\u4E2D\U0001F600\u00E9", kGbkCodePage, "a\xD6\xD0?\xA8\xA6"},
    };
    for (std::size_t chunk = 1; chunk <= 12; ++chunk) {
        for (const auto& c : decodes) {
            EXPECT_EQ(DecodeInChunks(c.bytes, c.codePage, chunk), std::u16string(c.units))
                << "code page " << c.codePage << ", chunk " << chunk;
        }
        for (const auto& c : encodes) {
            EXPECT_EQ(EncodeInChunks(c.units, c.codePage, chunk), std::string(c.bytes))
                << "code page " << c.codePage << ", chunk " << chunk;
        }
    }
}

TEST(ChunkedConversion, UnknownCodePageAndEmptySourceGiveTheirResults) {
    EXPECT_EQ(DecodeInChunks("a", 4242), std::nullopt);
    EXPECT_EQ(EncodeInChunks(u"a", 4242), std::nullopt);
    EXPECT_EQ(DecodeInChunks("", kUtf8CodePage), std::u16string());
    EXPECT_EQ(EncodeInChunks(u"", kGbkCodePage), std::string());
    // A chunk length of 0 is taken as 1.
    EXPECT_EQ(DecodeInChunks("\xD6\xD0", kGbkCodePage, 0), std::u16string(u"\u4E2D"));
}

}  // namespace
}  // namespace mvaddr
