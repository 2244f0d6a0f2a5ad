// What a caller's cookie list and a server's header lines can and cannot do
// to the request's header block, seen through WebRequest and a real server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace mvaddr::testing
