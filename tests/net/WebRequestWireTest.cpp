// How WebRequest reads the bytes a server sends: header lines end at their
// line ends whatever bytes stand before them, the status is the final
// answer's, trailers are no headers, and folded lines are unfolded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"

namespace mvaddr::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct WireCase {
    const char* name;
    std::string answer;  // the whole answer, byte for byte
    Text statusText;
    Text newCookies;
    Text location;  // "unset": no Location was read
};

// Parameters print as their names, not as bytes.
void PrintTo(const WireCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestWireTest : public ::testing::TestWithParam<WireCase> {};

TEST_P(WebRequestWireTest, ReadsTheAnswerAsBytes) {
    const WireCase& c = GetParam();
    ScriptedHttpServer server([&c](const ReceivedRequest&) { return ScriptedReply{{c.answer}}; });
    WebRequestCall call;
    call.url = server.Url();
    call.noRedirect = true;
    call.location = "unset";
    call.Run();

    EXPECT_EQ(call.statusText, c.statusText);
    EXPECT_EQ(call.newCookies, c.newCookies);
    EXPECT_EQ(call.location, c.location);
    // The final answer's header block is handed out as sent, up to its empty
    // line.
    const std::size_t interimEnd = c.answer.rfind("\r\n\r\nHTTP/");
    const std::size_t start = interimEnd == std::string::npos ? 0 : interimEnd + 4;
    const std::string head = c.answer.substr(start, c.answer.find("\r\n\r\n", start) + 4 - start);
    EXPECT_EQ(call.responseHeaders, head);
}

INSTANTIATE_TEST_SUITE_P(
    HighBytes, WebRequestWireTest,
    ::testing::Values(
        WireCase{"OddHighBytesBeforeACookie",
                 "HTTP/1.1 200 OK\r\nX-T: \xE4\xB8\xAD\r\nSet-Cookie: sid=1\r\n"
                 "Content-Length: 0\r\n\r\n",
                 "200 OK", "sid=1", "unset"},
        WireCase{"CookieValuesEndingInHighBytes",
                 "HTTP/1.1 302 Found\r\nSet-Cookie: u=\xE4\xB8\xAD\r\nSet-Cookie: b=2\r\n"
                 "Content-Length: 0\r\n\r\n",
                 "302 Found", "u=\xE4\xB8\xAD; b=2", "unset"},
        WireCase{"LatinOneBeforeTheLocation",
                 "HTTP/1.1 302 Found\r\nX-T: caf\xE9\r\nLocation: /d\r\nContent-Length: 0\r\n\r\n",
                 "302 Found", "", "/d"},
        WireCase{"ReasonEndingInAHighByte",
                 "HTTP/1.1 200 Gr\xFC\r\nSet-Cookie: n=1\r\nContent-Length: 0\r\n\r\n",
                 "200 Gr\xFC", "n=1", "unset"},
        WireCase{"SemicolonAfterAHighByte",
                 "HTTP/1.1 200 OK\r\nSet-Cookie: a=\xE4; Path=/\r\nContent-Length: 0\r\n\r\n",
                 "200 OK", "a=\xE4", "unset"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    FinalStatus, WebRequestWireTest,
    ::testing::Values(
        // A header line that begins "HTTP/" is a header line like any other.
        WireCase{"HttpLineInsideTheHeaders",
                 "HTTP/1.1 500 Internal Server Error\r\nSet-Cookie: sess=1\r\n"
                 "HTTP/1.1 200 OK: x\r\nX-After: 1\r\nContent-Length: 12\r\n\r\nserver error",
                 "500 Internal Server Error", "sess=1", "unset"},
        // Interim answers come before the final one and tell nothing.
        WireCase{"InterimAnswersFirst",
                 "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nSet-Cookie: early=1\r\n"
                 "Link: </s.css>\r\n\r\nHTTP/1.1 201 Created\r\nSet-Cookie: c=1\r\n"
                 "Content-Length: 0\r\n\r\n",
                 "201 Created", "c=1", "unset"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    FoldedLines, WebRequestWireTest,
    ::testing::Values(WireCase{"FoldedCookie",
                               "HTTP/1.1 200 OK\r\nSet-Cookie:\r\n a=1; path=/\r\n"
                               "Set-Cookie: b=2\r\nContent-Length: 0\r\n\r\n",
                               "200 OK", "a=1; b=2", "unset"},
                      WireCase{"FoldedWithATab",
                               "HTTP/1.1 302 Found\r\nLocation:\r\n\t/folded\r\nSet-Cookie: c=\r\n"
                               " 3\r\nContent-Length: 0\r\n\r\n",
                               "302 Found", "c= 3", "/folded"}),
    [](const auto& info) { return std::string(info.param.name); });

// A chunked answer may end in trailer lines. They do not replace the status
// or the headers, and a cookie there sets nothing.
TEST(WebRequestWireTest, TrailersAreNoHeaders) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        return ScriptedReply{
            {"HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n"
             "Set-Cookie: head=1\r\n\r\n"
             "4\r\ngone\r\n0\r\nHTTP/1.1 200 OK: x\r\nSet-Cookie: trail=1\r\n"
             "Location: /trailer\r\n\r\n"}};
    });
    WebRequestCall call;
    call.url = server.Url();
    call.cookies = "";
    call.noRedirect = true;
    call.Run();

    EXPECT_EQ(call.statusText, "404 Not Found");
    EXPECT_EQ(call.result, "gone");
    EXPECT_EQ(call.newCookies, "head=1");
    EXPECT_EQ(*call.cookies, "head=1");
    EXPECT_EQ(call.location, "");
    EXPECT_EQ(call.responseHeaders,
              "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\nSet-Cookie: head=1\r\n\r\n");
}

// The caller's header lines are split at their CR LF whatever bytes stand
// before it, and go out as their bytes.
TEST(WebRequestWireTest, SendsCallersLinesEndingInHighBytes) {
    ScriptedHttpServer server(
        [](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, "ok"); });
    WebRequestCall call;
    call.url = server.Url();
    call.extraHeaders = "X-Name: caf\xE9\r\nX-Odd: \xE4\xB8\xAD\r\nX-Last: 2";
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("X-Name"), "caf\xE9");
    EXPECT_EQ(requests[0].Header("X-Odd"), "\xE4\xB8\xAD");
    EXPECT_EQ(requests[0].Header("X-Last"), "2");
    EXPECT_THAT(requests[0].headerBlock, Not(HasSubstr("\xE9\r\r")));
}

}  // namespace
}  // namespace mvaddr::testing
