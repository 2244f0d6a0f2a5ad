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
        // Exact comparison: GB2312 in capitals is decoded, and a character
        // only GBK has does not survive that.
        CharsetCase{"Gb2312InCapitalsDecoded", Page("<meta charset=GB2312>", "\x81\x40"),
                    Page("<meta charset=GB2312>", "?@")},
        CharsetCase{"Big5Decoded", Page("<meta charset=big5>", kZhongBig5),
                    Page("<meta charset=big5>", kZhongGbk)},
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
