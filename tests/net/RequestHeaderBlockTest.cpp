/*
 * Checks how the outgoing request header block is built and cut down. BuildRequestHeaderBlock puts
 * the caller's extra lines first, then each default line whose header the extra text does not
 * already mention. It adds a Cookie line from the list last, unless the extra text has one or the
 * list holds a line break. The three filters each read a block line by line and match header names
 * whatever their letter case.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "net/RequestHeaderBlock.h"

namespace mvaddr {
namespace {

// The default lines, each ending in CR LF, in the order the builder writes them.
constexpr char kUserAgent[] =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n";
constexpr char kAccept[] = "Accept: text/html, application/xhtml+xml, */*\r\n";
constexpr char kEncoding[] = "Accept-Encoding: gbk, GB2312\r\n";
constexpr char kLanguage[] = "Accept-Language: zh-cn\r\n";
constexpr char kContentType[] = "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr char kCache[] = "Cache-Control: no-cache\r\n";

// The extra headers and cookie list put in, with the exact block expected; extra lines come
// without a final CR LF, which the builder adds.
struct BlockCase {
    const char* name;
    Text extraHeaders;
    Text cookies;
    Text block;
};

void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class RequestHeaderBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RequestHeaderBlockTest, BuildsTheBlock) {
    const BlockCase& c = GetParam();
    EXPECT_EQ(BuildRequestHeaderBlock(c.extraHeaders, c.cookies), c.block);
}

// The block built when the caller supplies nothing; it is the whole or the tail of most expected
// values.
const Text kDefaults = Text(kUserAgent) + kAccept + kEncoding + kLanguage + kContentType + kCache;

// In AcceptInsideAValue, "Accept:" appears inside the X-Note value, so the Accept default is left
// out while Accept-Encoding and Accept-Language stay. In OwnCookieLine, the caller's own Cookie
// line keeps the b=2 list from being sent.
INSTANTIATE_TEST_SUITE_P(
    Rules, RequestHeaderBlockTest,
    ::testing::Values(
        BlockCase{"Defaults", "", "", kDefaults},
        BlockCase{"CookiesLast", "", "a=1; b=2", kDefaults + "Cookie: a=1; b=2\r\n"},
        BlockCase{"ExtraFirst", "X-A: 1\r\nX-B: 2", "", "X-A: 1\r\nX-B: 2\r\n" + kDefaults},
        // Letter case is ignored for every default line's test.
        BlockCase{
            "OwnAgent", "user-agent: X", "",
            Text("user-agent: X\r\n") + kAccept + kEncoding + kLanguage + kContentType + kCache},
        BlockCase{"OwnContentTypeLowerCase", "content-type: application/json", "",
                  Text("content-type: application/json\r\n") + kUserAgent + kAccept + kEncoding +
                      kLanguage + kCache},
        BlockCase{"OwnContentTypeUpperCase", "CONTENT-TYPE: text/plain", "",
                  Text("CONTENT-TYPE: text/plain\r\n") + kUserAgent + kAccept + kEncoding +
                      kLanguage + kCache},
        // The Content-Type test has no blank after the colon.
        BlockCase{"OwnContentTypeNoBlank", "Content-Type:text/plain", "",
                  Text("Content-Type:text/plain\r\n") + kUserAgent + kAccept + kEncoding +
                      kLanguage + kCache},
        // The tests look anywhere in the block, not only at line starts.
        BlockCase{"AcceptInsideAValue", "X-Note: Accept: me", "",
                  Text("X-Note: Accept: me\r\n") + kUserAgent + kEncoding + kLanguage +
                      kContentType + kCache},
        BlockCase{"OwnCookieLine", "Cookie: a=1", "b=2", "Cookie: a=1\r\n" + kDefaults},
        BlockCase{"AllOwn",
                  "USER-AGENT: u\r\naccept: a\r\nAccept-encoding: e\r\naccept-language: l\r\n"
                  "Content-Type: c\r\ncache-control: n",
                  "",
                  "USER-AGENT: u\r\naccept: a\r\nAccept-encoding: e\r\naccept-language: l\r\n"
                  "Content-Type: c\r\ncache-control: n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cookie list goes out as one Cookie line or not at all (WebRequest refuses
// such a list with 710 before building the block); none of its text may
// become a header line of its own.
TEST(RequestHeaderBlockTest, ACookieListWithALineBreakNeverGoesOut) {
    // Each list holds a CR or LF somewhere, including a lone CR, a lone LF and a list that is only
    // CR LF. For every extra text, the block must equal the one built with no cookies at all.
    for (const Text& cookies :
         {Text("a=1\r\nHost: evil.example"), Text("a=1\r\nContent-Length: 20"), Text("a=1\rb=2"),
          Text("a=1\nb=2"), Text("\r\n"), Text("a=1\r\n\r\nGET / HTTP/1.1")}) {
        // The extra texts are none, an ordinary line and an own Cookie line, so the rule holds
        // whichever path the builder takes.
        for (const Text& extra : {Text(), Text("X-A: 1"), Text("Cookie: own=1")}) {
            const Text block = BuildRequestHeaderBlock(extra, cookies);
            EXPECT_EQ(block, BuildRequestHeaderBlock(extra, "")) << block;
            EXPECT_EQ(block.find("evil"), Text::npos) << block;
            EXPECT_EQ(block.find("Content-Length"), Text::npos) << block;
        }
    }
}

TEST(RequestHeaderBlockTest, WithoutPrivateLinesDropsCredentialsCookiesAndHost) {
    // Only whole header names match: X-B with "Cookie:" in its value, Cookie2 and X-Host all stay,
    // and the last has no CR LF because the input had none.
    EXPECT_EQ(WithoutPrivateLines("authorization: Basic x\r\nX-A: 1\r\nCOOKIE: a=1\r\nX-B: "
                                  "Cookie: b\r\nCookie2: c\r\nhost: h\r\nX-Host: h"),
              "X-A: 1\r\nX-B: Cookie: b\r\nCookie2: c\r\nX-Host: h");
    // A block that holds nothing but private lines becomes empty.
    EXPECT_EQ(WithoutPrivateLines("Cookie: a=1"), "");
    // A block whose lines each end with CR LF keeps that form.
    EXPECT_EQ(WithoutPrivateLines("Host: h\r\nX-A: 1\r\n"), "X-A: 1\r\n");
}

TEST(RequestHeaderBlockTest, WithoutBodyLinesDropsLengthAndEncoding) {
    EXPECT_EQ(WithoutBodyLines("content-length: 7\r\nX-A: 1\r\nTransfer-Encoding: chunked\r\n"
                               "Content-Type: t\r\n"),
              "X-A: 1\r\nContent-Type: t\r\n");
}

TEST(RequestHeaderBlockTest, CookieValuesOfJoinsTheCookieLines) {
    // The value of each Cookie line is trimmed and joined with "; ", and X-Csrf-Cookie counts as a
    // different name.
    EXPECT_EQ(CookieValuesOf("Cookie: a=1\r\nX-Csrf-Cookie: t\r\ncookie:b=2 \r\n"), "a=1; b=2");
    EXPECT_EQ(CookieValuesOf("X-A: 1\r\n"), "");
}

TEST(RequestHeaderBlockTest, ACookieListWithoutLineBreaksIsOneLine) {
    // Tabs and colons in a value are no line breaks, so the list goes out as one Cookie line.
    const Text block = BuildRequestHeaderBlock("", "a=1; b=\t:2");
    EXPECT_EQ(block, kDefaults + "Cookie: a=1; b=\t:2\r\n");
}

}  // namespace
}  // namespace mvaddr
