#include "text/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../support/MemoryLimitedChild.h"
#include "text/ChunkedConversion.h"

namespace mvaddr {
namespace {

ByteSet Bytes(std::initializer_list<int> values) {
    ByteSet bytes;
    for (int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

TEST(TextToUtf16, AddsTheClosingZeroUnlessAsked) {
    EXPECT_EQ(TextToUtf16(""), ByteSet());
    EXPECT_EQ(TextToUtf16("", true), ByteSet());
    EXPECT_EQ(TextToUtf16("ab"), Bytes({0x61, 0, 0x62, 0, 0, 0}));
    EXPECT_EQ(TextToUtf16("ab", true), Bytes({0x61, 0, 0x62, 0}));
    EXPECT_EQ(TextToUtf16("\xD6\xD0"), Bytes({0x2D, 0x4E, 0, 0}));
    EXPECT_EQ(TextToUtf16(std::string("a\0b", 3)), Bytes({0x61, 0, 0, 0}));
    // Code page 936 as Windows has it: byte 80 is the euro sign.
    EXPECT_EQ(TextToUtf16("\x80"), Bytes({0xAC, 0x20, 0, 0}));
}

TEST(Utf16ToText, EndsAtAZeroUnitAndIgnoresAnOddByte) {
    const struct {
        ByteSet utf16;
        Text expected;
    } cases[] = {
        {Bytes({0x2D, 0x4E, 0, 0}), "\xD6\xD0"},
        {Bytes({0x61, 0, 0x62, 0, 0, 0}), "ab"},
        {Bytes({0x61, 0, 0x62, 0}), "ab"},
        {Bytes({0x61, 0, 0x62}), "a"},
        {Bytes({0x61, 0, 0, 0, 0x62, 0}), "a"},
        {ByteSet(), ""},
        {Bytes({0xAC, 0x20}), "\x80"},
        // A character code page 936 lacks (U+0E01, Thai) becomes "?".
        {Bytes({0x01, 0x0E}), "?"},
        // e + combining acute is precomposed to é, which 936 has as A8 A6.
        {Bytes({0x65, 0, 0x01, 0x03}), "\xA8\xA6"},
        // A character without a mark after it stays as it is, also one that
        // has a canonical twin: the compatibility ideograph U+F92C is 936's
        // own FD 9C, not C0 C9 (U+90DE).
        {Bytes({0x2C, 0xF9}), "\xFD\x9C"},
        {Bytes({0x2C, 0xF9, 0x65, 0, 0x01, 0x03, 0x61, 0}), "\xFD\x9C\xA8\xA6\x61"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToText(c.utf16), c.expected);
    }
}

TEST(CodePageToUtf16, ReadsUtf8ByDefaultAndKeepsTheClosingZero) {
    EXPECT_EQ(CodePageToUtf16(""), Bytes({0, 0}));
    EXPECT_EQ(CodePageToUtf16("\xE4\xB8\xAD"), Bytes({0x2D, 0x4E, 0, 0}));
    EXPECT_EQ(CodePageToUtf16("\xD6\xD0", kGbkCodePage), Bytes({0x2D, 0x4E, 0, 0}));
    EXPECT_EQ(CodePageToUtf16("\xD6\xD0", kAnsiCodePage), Bytes({0x2D, 0x4E, 0, 0}));
    EXPECT_EQ(CodePageToUtf16("a", 4242), ByteSet());
}

TEST(Utf16ToCodePage, TargetsTheGivenCodePage) {
    EXPECT_EQ(Utf16ToCodePage(Bytes({0x2D, 0x4E, 0, 0})), "\xD6\xD0");
    EXPECT_EQ(Utf16ToCodePage(Bytes({0x2D, 0x4E, 0, 0}), kUtf8CodePage), "\xE4\xB8\xAD");
    EXPECT_EQ(Utf16ToCodePage(Bytes({0x61, 0, 0, 0, 0x62, 0}), kUtf8CodePage), "a");
    // Only a conversion into code page 936 precomposes.
    EXPECT_EQ(Utf16ToCodePage(Bytes({0x65, 0, 0x01, 0x03}), kUtf8CodePage), "e\xCC\x81");
    EXPECT_EQ(Utf16ToCodePage(Bytes({0x61, 0}), 4242), "");
}

TEST(Utf8ToAnsi, RecodesIntoCodePage936) {
    EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"), "\xD6\xD0");
    EXPECT_EQ(Utf8ToAnsi("plain ascii {}"), "plain ascii {}");
    EXPECT_EQ(Utf8ToAnsi(""), "");
    // Bytes that are no UTF-8 still give a text, with the default character.
    EXPECT_EQ(Utf8ToAnsi("a\xFF"
                         "b"),
              "a?b");
    EXPECT_EQ(AnsiToUtf8("\xD6\xD0x"),
              "\xE4\xB8\xAD"
              "x");
}

TEST(Units, CrossBetweenCodePage936AndUtf16InMemory) {
    EXPECT_EQ(TextToUnits("ab"), u"ab");
    EXPECT_EQ(TextToUnits("a\xD6\xD0"), u"a\u4E2D");
    EXPECT_EQ(TextToUnits(std::string("a\0b", 3)), u"a");
    EXPECT_EQ(UnitsToText(u"ab"), "ab");
    EXPECT_EQ(UnitsToText(u"\u4E2D"), "\xD6\xD0");
    EXPECT_EQ(UnitsToText(std::u16string(u"a\0b", 3)), "a");
    EXPECT_EQ(UnitsToText(u"e\u0301"), "\xA8\xA6");
}

// `piece` `times` over, copied by doubling (fast also in unoptimised builds).
template <typename Sequence>
Sequence Repeated(const Sequence& piece, std::size_t times) {
    Sequence result(piece.size() * times, {});
    std::copy(piece.begin(), piece.end(), result.begin());
    for (std::size_t done = piece.size(); done < result.size(); done *= 2) {
        std::copy_n(result.begin(), std::min(done, result.size() - done), result.begin() + done);
    }
    return result;
}

ByteSet Utf16Of(const std::u16string& units) {
    ByteSet bytes;
    for (char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// Every conversion into code page 936 composes a base character with the
// marks after it, as Utf16ToText does, and keeps a character without marks.
TEST(CodePage, ConversionsInto936Precompose) {
    const struct {
        const char* what;
        std::u16string units;
        Text expected;
    } cases[] = {
        {"e and combining acute", u"e\u0301", "\xA8\xA6"},
        // Pinyin with its tone marks: a with caron, u with diaeresis and acute.
        {"pinyin tone marks", u"a\u030Cu\u0308\u0301", "\xA8\xA3\xA8\xB6"},
        {"two marks, of which one composes", u"a\u0301\u0316x", "\xA8\xA2?x"},
        {"compatibility ideograph", u"\uF92C", "\xFD\x9C"},
        {"ideograph, then a composed pair", u"\uF92Ce\u0301a", "\xFD\x9C\xA8\xA6\x61"},
        {"a lone mark", u"\u0301", "?"},
        {"already composed", u"\u00E9\u4E2D", "\xA8\xA6\xD6\xD0"},
    };
    for (const auto& c : cases) {
        const std::string utf8 = Utf16ToCodePage(Utf16Of(c.units), kUtf8CodePage);
        EXPECT_EQ(Utf8ToAnsi(utf8), c.expected) << c.what;
        EXPECT_EQ(Utf16ToCodePage(Utf16Of(c.units), kGbkCodePage), c.expected) << c.what;
        EXPECT_EQ(Utf16ToCodePage(Utf16Of(c.units)), c.expected) << c.what;
        EXPECT_EQ(Utf16ToText(Utf16Of(c.units)), c.expected) << c.what;
        EXPECT_EQ(UnitsToText(c.units), c.expected) << c.what;
    }
}

// A mark that the conversion's chunks put apart from its base character
// still composes with it.
TEST(CodePage, PrecomposesAcrossAChunkBoundary) {
    const Text before(kConversionChunk - 1, 'a');
    EXPECT_TRUE(Utf8ToAnsi(before + "e\xCC\x81") == before + "\xA8\xA6");
}

// Up to 7 MB per text, so the conversions cross many chunk boundaries, some
// inside characters. Compared with EXPECT_TRUE, so a failure does not print
// megabytes.
TEST(CodePage, LongTextsConvertWholeAcrossChunkBoundaries) {
    constexpr std::size_t kTimes = 1'000'000;
    // U+4E2D and U+1F600: 7 bytes of UTF-8, 3 units of UTF-16, and 936 has
    // only the first.
    const Text utf8 = Repeated<Text>("\xE4\xB8\xAD\xF0\x9F\x98\x80", kTimes);
    ByteSet utf16 = Repeated(Utf16Of(u"\u4E2D\U0001F600"), kTimes);
    utf16.insert(utf16.end(), {0, 0});

    EXPECT_TRUE(CodePageToUtf16(utf8) == utf16);
    EXPECT_TRUE(Utf16ToCodePage(utf16, kUtf8CodePage) == utf8);
    EXPECT_TRUE(Utf8ToAnsi(utf8) == Repeated<Text>("\xD6\xD0?", kTimes));
    EXPECT_TRUE(Utf16ToText(utf16) == Repeated<Text>("\xD6\xD0?", kTimes));
    const Text ansi = Repeated<Text>(
        "\xD6\xD0"
        "a",
        kTimes * 2);
    EXPECT_TRUE(AnsiToUtf8(ansi) == Repeated<Text>("\xE4\xB8\xAD"
                                                   "a",
                                                   kTimes * 2));
    EXPECT_TRUE(TextToUnits(ansi) == Repeated<std::u16string>(u"\u4E2Da", kTimes * 2));
}

// A conversion whose result the process has no memory for gives the empty
// result and the program goes on. The child process may grow by 4 MB; each
// conversion here needs a block of 32 MB or more, which the allocator always
// maps afresh (memory freed earlier in the process cannot serve it).
TEST(CodePage, ATextTooLargeForTheMemoryLeftGivesAnEmptyResult) {
    if (!test::kAddressSpaceCapWorks) {
        GTEST_SKIP() << "the sanitizers need their address space";
    }
    constexpr std::size_t kHeadroom = 4 << 20;
    constexpr std::size_t kTimes = 16 << 20;
    const Text ansi = Repeated<Text>("\xD6\xD0", kTimes);
    const Text utf8 = Repeated<Text>("\xE4\xB8\xAD", kTimes);
    const ByteSet utf16 = Repeated(Utf16Of(u"\u4E2D"), kTimes);
    const std::u16string units = Repeated<std::u16string>(u"\u4E2D", kTimes);
    const struct {
        const char* name;
        std::function<bool()> givesEmpty;
    } cases[] = {
        {"AnsiToUtf8", [&] { return AnsiToUtf8(ansi).empty(); }},
        {"Utf8ToAnsi", [&] { return Utf8ToAnsi(utf8).empty(); }},
        {"TextToUtf16", [&] { return TextToUtf16(ansi).empty(); }},
        {"CodePageToUtf16", [&] { return CodePageToUtf16(utf8).empty(); }},
        {"Utf16ToText", [&] { return Utf16ToText(utf16).empty(); }},
        {"Utf16ToCodePage", [&] { return Utf16ToCodePage(utf16, kUtf8CodePage).empty(); }},
        {"TextToUnits", [&] { return TextToUnits(ansi).empty(); }},
        {"UnitsToText", [&] { return UnitsToText(units).empty(); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            test::ExitCodeWithMemoryHeadroom(kHeadroom, [&] { return c.givesEmpty() ? 0 : 1; }), 0)
            << c.name;
    }
}

}  // namespace
}  // namespace mvaddr
