#include "text/CodePage.h"

#include <gtest/gtest.h>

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
    // No precomposition outside Utf16ToText.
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

}  // namespace
}  // namespace mvaddr
