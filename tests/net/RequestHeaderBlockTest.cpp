#include <gtest/gtest.h>

#include "net/RequestHeaderBlock.h"

namespace mvaddr {
namespace {

constexpr char kUserAgent[] =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n";
constexpr char kAccept[] = "Accept: text/html, application/xhtml+xml, */*\r\n";
constexpr char kEncoding[] = "Accept-Encoding: gbk, GB2312\r\n";
constexpr char kLanguage[] = "Accept-Language: zh-cn\r\n";
constexpr char kContentType[] = "Content-Type: application/x-www-form-urlencoded\r\n";
constexpr char kCache[] = "Cache-Control: no-cache\r\n";

struct BlockCase {
    const char* name;
    Text extraHeaders;
    Text cookies;
    Text block;
};

class RequestHeaderBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RequestHeaderBlockTest, BuildsTheBlock) {
    const BlockCase& c = GetParam();
    EXPECT_EQ(BuildRequestHeaderBlock(c.extraHeaders, c.cookies), c.block);
}

const Text kDefaults = Text(kUserAgent) + kAccept + kEncoding + kLanguage + kContentType + kCache;

INSTANTIATE_TEST_SUITE_P(
    Rules, RequestHeaderBlockTest,
    ::testing::Values(
        BlockCase{"Defaults", "", "", kDefaults},
        BlockCase{"CookiesLast", "", "a=1; b=2", kDefaults + "Cookie: a=1; b=2\r\n"},
        BlockCase{"ExtraFirst", "X-A: 1\r\nX-B: 2", "", "X-A: 1\r\nX-B: 2\r\n" + kDefaults},
        // Case is ignored for the User-Agent test ...
        BlockCase{
            "OwnAgent", "user-agent: X", "",
            Text("user-agent: X\r\n") + kAccept + kEncoding + kLanguage + kContentType + kCache},
        // ... but not for Content-Type, whose test has no blank after the colon.
        BlockCase{"OwnContentTypeLowerCase", "content-type: text/plain", "",
                  "content-type: text/plain\r\n" + kDefaults},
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

}  // namespace
}  // namespace mvaddr
