#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"
#include "sys/PendingMessages.h"

namespace mvaddr::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Pair;

constexpr char kDefaultBlock[] =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
    "Accept: text/html, application/xhtml+xml, */*\r\n"
    "Accept-Encoding: gbk, GB2312\r\n"
    "Accept-Language: zh-cn\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n"
    "Cache-Control: no-cache\r\n";

// Answers every request with 200 and the body "ok".
ScriptedReply Ok(const ReceivedRequest&) {
    return HttpAnswer(200, "OK", {}, "ok");
}

WebRequestCall CallTo(const std::string& url) {
    WebRequestCall call;
    call.url = url;
    return call;
}

TEST(WebRequestTest, SendsTheDefaultHeaderBlockAndNothingElseButHost) {
    ScriptedHttpServer server(Ok);
    WebRequestCall call = CallTo(server.Url("/p?a=1"));
    call.Run();

    EXPECT_EQ(call.result, "ok");
    EXPECT_EQ(call.statusText, "200 OK");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "GET /p?a=1 HTTP/1.1");
    EXPECT_EQ(requests[0].headerBlock,
              "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n" + kDefaultBlock);
}

}  // namespace
}  // namespace mvaddr::testing
