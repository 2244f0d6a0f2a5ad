#include <gtest/gtest.h>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"
#include "net/CharsetDecoder.h"
#include "script/ComScope.h"

namespace mvaddr::testing {
namespace {

constexpr char kZhongGbk[] = "\xD6\xD0";       // 中 in code page 936
constexpr char kZhongUtf8[] = "\xE4\xB8\xAD";  // 中 in UTF-8
constexpr char kZhongBig5[] = "\xA4\xA4";      // 中 in Big5
constexpr char kGb2312InCapitals[] =
    R"(<meta http-equiv="Content-Type" content="text/html; charset=GB2312">)";
// "朱镕基 張三 堃喆" and the euro sign in code page 936: characters that only
// GBK has, outside the old GB2312 set.
constexpr char kGbkOnlyText[] = "\xD6\xEC\xE9\x46\xBB\xF9 \x8F\x88\xC8\xFD \x88\xD2\x86\xB4\x80";
// “ ” … – € in windows-1252 and in code page 936.
constexpr char kQuotesCp1252[] = "\x93\x94\x85\x96\x80";
constexpr char kQuotesGbk[] = "\xA1\xB0\xA1\xB1\xA1\xAD\xA8\x43\x80";

ByteSet Bytes(const std::string& text) {
    return ByteSet(text.begin(), text.end());
}

TEST(DecodeCharsetTest, DecodesIntoCodePage936) {
    struct Case {
        std::string bytes;
        Text charset;
        Text text;
    };
    for (const Case& c : {Case{kZhongUtf8, "utf-8", kZhongGbk},
                          Case{std::string("\xEF\xBB\xBF") + kZhongUtf8, "UTF-8", kZhongGbk},
                          Case{kZhongBig5, "big5", kZhongGbk},
                          Case{"caf\xE9", "iso-8859-1", "caf\xA8\xA6"}, Case{"", "utf-8", ""}}) {
        Text text = "before";
        EXPECT_TRUE(DecodeCharset(Bytes(c.bytes), c.charset, text)) << c.charset;
        EXPECT_EQ(text, c.text) << c.charset;
    }
}

TEST(DecodeCharsetTest, AnUnknownCharsetLeavesTheText) {
    for (const Text& charset : {Text("x-no-such-charset"), Text("")}) {
        Text text = "plain";
        EXPECT_FALSE(DecodeCharset(Bytes(kZhongUtf8), charset, text));
        EXPECT_EQ(text, "plain");
    }
}

// One case per encoding of the browsers' table: a label of it, bytes in it,
// and the text a browser shows, in code page 936 ("?" where 936 lacks a
// character).
struct EncodingCase {
    const char* name;
    Text label;
    std::string bytes;
    Text text;
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.name;
}

class PageEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(PageEncodingTest, ReadsTheBytesAsBrowsersDo) {
    const EncodingCase& c = GetParam();
    Text text = c.bytes;  // the body as the plain text holds it
    EXPECT_TRUE(DecodeCharset(Bytes(c.bytes), c.label, text));
    EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEncoding, PageEncodingTest,
    ::testing::Values(
        EncodingCase{"Utf8", "utf8", kZhongUtf8, kZhongGbk},
        // А а Ё
        EncodingCase{"Ibm866", "cp866", "\x80\xA0\xF0", "\xA7\xA1\xA7\xD1\xA7\xA7"},
        // ě (ì in Latin-1), and é
        EncodingCase{"Iso8859_2", "Latin2", "\xEC\xE9", "\xA8\xA7\xA8\xA6"},
        // a byte the encoding lacks, and é
        EncodingCase{"Iso8859_3", "l3", "\xA5\xE9", "?\xA8\xA6"},
        // ā (à in Latin-1)
        EncodingCase{"Iso8859_4", "iso-8859-4", "\xE0", "\xA8\xA1"},
        // А Ё
        EncodingCase{"Iso8859_5", "cyrillic", "\xB0\xA1", "\xA7\xA1\xA7\xA7"},
        // Arabic comma and alef, both missing from 936
        EncodingCase{"Iso8859_6", "arabic", "\xAC\xC7 ", "?? "},
        // Α α €
        EncodingCase{"Iso8859_7", "greek", "\xC1\xE1\xA4", "\xA6\xA1\xA6\xC1\x80"},
        // × ÷ and alef
        EncodingCase{"Iso8859_8", "hebrew", "\xAA\xBA\xE0", "\xA1\xC1\xA1\xC2?"},
        EncodingCase{"Iso8859_8I", "logical", "\xAA\xBA\xE0", "\xA1\xC1\xA1\xC2?"},
        // ē ā
        EncodingCase{"Iso8859_10", "latin6", "\xB2\xE0", "\xA8\xA5\xA8\xA1"},
        // ” ā
        EncodingCase{"Iso8859_13", "iso885913", "\xA1\xE2", "\xA1\xB1\xA8\xA1"},
        // Ḃ é
        EncodingCase{"Iso8859_14", "iso8859-14", "\xA1\xE9", "?\xA8\xA6"},
        // € é
        EncodingCase{"Iso8859_15", "L9", "\xA4\xE9", "\x80\xA8\xA6"},
        // € „ ” é ă (¤ “ µ é ã in Latin-1)
        EncodingCase{"Iso8859_16", "ISO-8859-16", "\xA4\xA5\xB5\xE9\xE3", "\x80?\xA1\xB1\xA8\xA6?"},
        // А а Ё
        EncodingCase{"Koi8R", "koi8", "\xE1\xC1\xB3", "\xA7\xA1\xA7\xD1\xA7\xA7"},
        // ў Ў (box drawing in other KOI8-U tables), and А
        EncodingCase{"Koi8U", "koi8-ru", "\xAE\xBE\xE1", "??\xA7\xA1"},
        // é €
        EncodingCase{"Macintosh", "mac", "\x8E\xDB", "\xA8\xA6\x80"},
        // € ko kai, and a byte the encoding lacks
        EncodingCase{"Windows874", "tis-620", "\x80\xA1\xDB", "\x80??"},
        // € ě
        EncodingCase{"Windows1250", "cp1250", "\x80\xEC", "\x80\xA8\xA7"},
        // А Ё
        EncodingCase{"Windows1251", "x-cp1251", "\xC0\xA8", "\xA7\xA1\xA7\xA7"},
        // “ €
        EncodingCase{"Windows1252", "ASCII", "\x93\x80", "\xA1\xB0\x80"},
        // Α €
        EncodingCase{"Windows1253", "cp1253", "\xC1\x80", "\xA6\xA1\x80"},
        // € é
        EncodingCase{"Windows1254", "latin5", "\x80\xE9", "\x80\xA8\xA6"},
        // € × and holam haser for vav
        EncodingCase{"Windows1255", "cp1255", "\x80\xAA\xCA", "\x80\xA1\xC1?"},
        // € alef é
        EncodingCase{"Windows1256", "cp1256", "\x80\xC7\xE9", "\x80?\xA8\xA6"},
        // € ā
        EncodingCase{"Windows1257", "cp1257", "\x80\xE2", "\x80\xA8\xA1"},
        // € é
        EncodingCase{"Windows1258", "cp1258", "\x80\xE9", "\x80\xA8\xA6"},
        // А а €
        EncodingCase{"XMacCyrillic", "x-mac-ukrainian", "\x80\xE0\xFF", "\xA7\xA1\xA7\xD1\x80"},
        // The text already is code page 936, and stays as it is.
        EncodingCase{"Gbk", "chinese", kGbkOnlyText, kGbkOnlyText},
        // €, 中 and U+0080 in four bytes
        EncodingCase{"Gb18030", "GB18030", "\x80\xD6\xD0\x81\x30\x81\x30", "\x80\xD6\xD0?"},
        // 中 and ① (Hong Kong supplement)
        EncodingCase{"Big5", "big5-hkscs", "\xA4\xA4\xC6\xA1", "\xD6\xD0\xA2\xD9"},
        // あ ～
        EncodingCase{"EucJp", "x-euc-jp", "\xA4\xA2\xA1\xC1", "\xA4\xA2\xA1\xAB"},
        // あ between the escapes to JIS X 0208 and back to ASCII
        EncodingCase{"Iso2022Jp", "csiso2022jp", "\x1B$B$\"\x1B(B", "\xA4\xA2"},
        // あ ～ and a byte no character begins with
        EncodingCase{"ShiftJis", "windows-31j", "\x82\xA0\x81\x60\xA0", "\xA4\xA2\xA1\xAB?"},
        // ideographic space, 똠 (missing from 936) and a user-defined character
        EncodingCase{"EucKr", "korean", "\xA1\xA1\x8C\x63\xC9\xA1", "\xA1\xA1??"},
        EncodingCase{"Replacement", "iso-2022-cn-ext", "\x1B$A\x0E", "?"},
        // A meta tag that declares UTF-16 is read as UTF-8.
        EncodingCase{"Utf16Be", "unicodefffe", kZhongUtf8, kZhongGbk},
        EncodingCase{"Utf16Le", "unicodefeff", kZhongUtf8, kZhongGbk},
        // ... and one that declares x-user-defined as windows-1252: “ €
        EncodingCase{"XUserDefined", "x-user-defined", "\x93\x80", "\xA1\xB0\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeCharsetTest, ComposesABaseCharacterWithItsMark) {
    Text text;
    EXPECT_TRUE(DecodeCharset(Bytes("cafe\xCC\x81"), "utf-8", text));
    EXPECT_EQ(text, "caf\xA8\xA6");
}

struct CharsetCase {
    const char* name;
    std::string body;
    std::string result;
};

void PrintTo(const CharsetCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestCharsetTest : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(WebRequestCharsetTest, ReDecodesOnlyWhatTheHeadDeclares) {
    const CharsetCase& c = GetParam();
    ScriptedHttpServer server(
        [&c](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, c.body); });
    const int comBefore = ComInitCount();
    WebRequestCall call;
    call.url = server.Url();
    call.Run();

    EXPECT_EQ(call.result, c.result);
    EXPECT_EQ(call.bodyBytes, Bytes(c.body));  // the bytes stay as received
    EXPECT_EQ(ComInitCount(), comBefore);
}

std::string Page(const std::string& head, const std::string& text) {
    return "<html><head>" + head + "</head><body>" + text + "</body></html>";
}

const std::string kFiller(1100, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, WebRequestCharsetTest,
    ::testing::Values(
        CharsetCase{"Gb2312Kept", Page(R"(<meta charset="gb2312">)", kZhongGbk),
                    Page(R"(<meta charset="gb2312">)", kZhongGbk)},
        CharsetCase{
            "GbkKept",
            Page(R"(<meta http-equiv="Content-Type" content="text/html; charset=gbk">)", kZhongGbk),
            Page(R"(<meta http-equiv="Content-Type" content="text/html; charset=gbk">)",
                 kZhongGbk)},
        CharsetCase{"Utf8Decoded", Page("<META CHARSET=utf-8>", kZhongUtf8),
                    Page("<META CHARSET=utf-8>", kZhongGbk)},
        CharsetCase{"QuotedUpperCaseName", Page(R"(<meta charset='UTF-8'>)", kZhongUtf8),
                    Page(R"(<meta charset='UTF-8'>)", kZhongGbk)},
        // GB2312 in any letter case is GBK: the text is the body as it came.
        CharsetCase{"Gb2312InCapitalsKept", Page(kGb2312InCapitals, kGbkOnlyText),
                    Page(kGb2312InCapitals, kGbkOnlyText)},
        CharsetCase{"Gb2312InMixedCaseKept", Page("<meta charset=Gb2312>", kGbkOnlyText),
                    Page("<meta charset=Gb2312>", kGbkOnlyText)},
        CharsetCase{"XGbkKept", Page("<meta charset=X-GBK>", kGbkOnlyText),
                    Page("<meta charset=X-GBK>", kGbkOnlyText)},
        // Latin-1 and ASCII labels are windows-1252: quotes, ellipsis, dash, euro.
        CharsetCase{"Iso8859_1ReadAsWindows1252", Page("<meta charset=iso-8859-1>", kQuotesCp1252),
                    Page("<meta charset=iso-8859-1>", kQuotesGbk)},
        CharsetCase{"Latin1ReadAsWindows1252", Page("<meta charset=latin1>", kQuotesCp1252),
                    Page("<meta charset=latin1>", kQuotesGbk)},
        CharsetCase{"UsAsciiReadAsWindows1252", Page("<meta charset=US-ASCII>", kQuotesCp1252),
                    Page("<meta charset=US-ASCII>", kQuotesGbk)},
        // A meta tag that declares UTF-16 reads as UTF-8.
        CharsetCase{"Utf16ReadAsUtf8", Page("<meta charset=utf-16>", kZhongUtf8),
                    Page("<meta charset=utf-16>", kZhongGbk)},
        CharsetCase{"UnicodeReadAsUtf8", Page("<meta charset=unicode>", kZhongUtf8),
                    Page("<meta charset=unicode>", kZhongGbk)},
        CharsetCase{"Ucs2ReadAsUtf8", Page("<meta charset=ucs-2>", kZhongUtf8),
                    Page("<meta charset=ucs-2>", kZhongGbk)},
        // Labels browsers refuse leave the text alone.
        CharsetCase{"Utf7Kept", Page("<meta charset=utf-7>", "+ADw-script+AD4-"),
                    Page("<meta charset=utf-7>", "+ADw-script+AD4-")},
        CharsetCase{"Cp037Kept", Page("<meta charset=cp037>", "\xC1\xC2"),
                    Page("<meta charset=cp037>", "\xC1\xC2")},
        // The replacement encoding: the whole page is one replacement character.
        CharsetCase{"HzGb2312Replaced", Page("<meta charset=hz-gb-2312>", "~{VP~}"), "?"},
        CharsetCase{"Iso2022KrReplaced", Page("<meta charset=iso-2022-kr>", "abc"), "?"},
        // EUC-KR is windows-949: 8C 63 is one Hangul syllable, which 936 lacks.
        CharsetCase{"EucKrReadAsWindows949", Page("<meta charset=EUC-KR>", "\x8C\x63"),
                    Page("<meta charset=EUC-KR>", "?")},
        CharsetCase{"Gb18030LoneEuroByte", Page("<meta charset=gb18030>", "\x80"),
                    Page("<meta charset=gb18030>", "\x80")},
        CharsetCase{"Big5Decoded", Page("<meta charset=big5>", kZhongBig5),
                    Page("<meta charset=big5>", kZhongGbk)},
        CharsetCase{"ShiftJisDecoded", Page("<meta charset=Shift_JIS>", "\x82\xA0"),
                    Page("<meta charset=Shift_JIS>", "\xA4\xA2")},  // あ
        CharsetCase{"Windows1252Decoded", Page("<meta charset=windows-1252>", "caf\xE9 \x80"),
                    Page("<meta charset=windows-1252>", "caf\xA8\xA6 \x80")},  // é €
        CharsetCase{"FirstOfTwoTagsWins",
                    Page("<meta charset=utf-8><meta charset=big5>", kZhongUtf8),
                    Page("<meta charset=utf-8><meta charset=big5>", kZhongGbk)},
        CharsetCase{"FirstOfTwoTagsKeeps",
                    Page("<meta charset=gbk><meta charset=utf-8>", kZhongGbk),
                    Page("<meta charset=gbk><meta charset=utf-8>", kZhongGbk)},
        CharsetCase{"UnknownCharsetKept", Page("<meta charset=x-nonsense>", kZhongUtf8),
                    Page("<meta charset=x-nonsense>", kZhongUtf8)},
        CharsetCase{"TagAfterTheFirst1024Bytes", kFiller + Page("<meta charset=utf-8>", kZhongUtf8),
                    kFiller + Page("<meta charset=utf-8>", kZhongUtf8)},
        CharsetCase{"LineBreakInsideTheTag", Page("<meta\ncharset=utf-8>", kZhongUtf8),
                    Page("<meta\ncharset=utf-8>", kZhongUtf8)},
        CharsetCase{"ZeroByteBeforeTheTag",
                    std::string("a\0b", 3) + Page("<meta charset=utf-8>", kZhongUtf8), "a"},
        CharsetCase{"NoTag", kZhongUtf8, kZhongUtf8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mvaddr::testing
