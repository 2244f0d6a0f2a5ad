// What a caller's cookie list and a server's header lines can and cannot do
// to the request's header block, seen through WebRequest and a real server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"

namespace mvaddr::testing {
namespace {

using ::testing::HasSubstr;

ScriptedReply Ok(const ReceivedRequest&) {
    return HttpAnswer(200, "OK", {}, "ok");
}

TEST(WebRequestHeaderSafetyTest, ACookieListWithALineBreakIsRefusedWith710) {
    ScriptedHttpServer server(Ok);
    for (const Text& cookies :
         {Text("a=1\r\nHost: evil.example"), Text("a=1\r\nContent-Length: 20"), Text("a=1\rb=2"),
          Text("a=1\nb=2")}) {
        WebRequestCall call;
        call.url = server.Url();
        call.cookies = cookies;
        call.newCookies = "old-new";
        call.Run();
        EXPECT_EQ(call.statusText, kHeadersRefused) << cookies;
        EXPECT_EQ(call.result, "");
        EXPECT_EQ(*call.cookies, cookies);
        EXPECT_EQ(call.newCookies, "old-new");
    }
    EXPECT_TRUE(server.Requests().empty());
}

// A Set-Cookie value with a bare CR must not poison the caller's list: the
// next call that sends the list would be refused.
TEST(WebRequestHeaderSafetyTest, ACookieWithALineBreakNeverReachesTheMergedList) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        if (request.Target() == "/set") {
            return HttpAnswer(200, "OK",
                              {"Set-Cookie: a=1\rHost: evil.example; path=/", "Set-Cookie: b=2"},
                              "set");
        }
        return HttpAnswer(200, "OK", {}, "again");
    });
    WebRequestCall first;
    first.url = server.Url("/set");
    first.cookies = "";
    first.Run();
    ASSERT_EQ(first.statusText, "200 OK");
    EXPECT_EQ(*first.cookies, "b=2");
    EXPECT_EQ(first.newCookies, "b=2");

    WebRequestCall second;
    second.url = server.Url("/again");
    second.cookies = first.cookies;
    second.Run();
    EXPECT_EQ(second.statusText, "200 OK");
    EXPECT_EQ(second.result, "again");
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].Header("Cookie"), "b=2");
}

TEST(WebRequestHeaderSafetyTest, SetCookieInsideOtherHeadersIsNoCookieAndStaysAsSent) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        return HttpAnswer(
            302, "Found",
            {"Cache-Control: no-cache=\"set-cookie\"", "Location: /docs/set-cookie/Next"}, "");
    });
    WebRequestCall call;
    call.url = server.Url();
    call.cookies = "z=9";
    call.noRedirect = true;
    call.Run();
    EXPECT_EQ(call.statusText, "302 Found");
    EXPECT_EQ(call.newCookies, "");
    EXPECT_EQ(*call.cookies, "z=9");
    EXPECT_EQ(call.location, "/docs/set-cookie/Next");
    EXPECT_THAT(call.responseHeaders, HasSubstr("\r\nCache-Control: no-cache=\"set-cookie\"\r\n"));
    EXPECT_THAT(call.responseHeaders, HasSubstr("\r\nLocation: /docs/set-cookie/Next\r\n"));
}

TEST(WebRequestHeaderSafetyTest, ACallersContentTypeInAnyCaseReplacesTheDefault) {
    ScriptedHttpServer server(Ok);
    WebRequestCall call;
    call.url = server.Url();
    call.method = 1;
    call.data = "{}";
    call.extraHeaders = "content-type: application/json";
    call.Run();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].HeaderCount("Content-Type"), 1);
    EXPECT_EQ(server.Requests()[0].Header("Content-Type"), "application/json");
}

struct LengthCase {
    const char* name;
    int method;
    Text data;
    Text extraHeaders;
    std::string contentLength;  // as the server receives it; "" for none
};

void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestContentLengthTest : public ::testing::TestWithParam<LengthCase> {};

// The length a request states is that of the body it carries, whatever
// Content-Length line the caller wrote: bytes past a shorter stated length
// would be read as the start of a next request, and a longer one keeps the
// server waiting for bytes that never come.
TEST_P(WebRequestContentLengthTest, TheBodysOwnLengthStands) {
    const LengthCase& c = GetParam();
    ScriptedHttpServer server(Ok);
    WebRequestCall call;
    call.url = server.Url();
    call.method = c.method;
    call.data = c.data;
    call.extraHeaders = c.extraHeaders;
    call.timeoutSeconds = 2;
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Content-Length"), c.contentLength);
    EXPECT_EQ(requests[0].HeaderCount("Content-Length"), c.contentLength.empty() ? 0 : 1);
    // A name with a blank before its colon, which lenient servers still read.
    EXPECT_EQ(requests[0].HeaderCount("Content-Length "), 0);
    EXPECT_EQ(requests[0].body, c.data);
    EXPECT_EQ(requests[0].excess, "");
}

INSTANTIATE_TEST_SUITE_P(
    CallersLine, WebRequestContentLengthTest,
    ::testing::Values(LengthCase{"ShorterThanTheBody", 1, "0123456789", "Content-Length: 3", "10"},
                      LengthCase{"InSmallLetters", 1, "0123456789", "content-length: 3", "10"},
                      LengthCase{"BlankBeforeTheColon", 1, "0123456789", "Content-Length : 3",
                                 "10"},
                      LengthCase{"AmongOtherLines", 3, "0123456789",
                                 "X-A: 1\r\nContent-Length: 3\r\nX-B: 2", "10"},
                      LengthCase{"LongerThanTheBody", 1, "abc", "Content-Length: 10", "3"},
                      LengthCase{"SameAsTheBody", 1, "abc", "Content-Length: 3", "3"},
                      LengthCase{"OnAGetWithoutBody", 0, "", "Content-Length: 5", ""},
                      LengthCase{"OnAHead", 2, "", "Content-Length: 5", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mvaddr::testing
