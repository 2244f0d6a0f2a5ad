#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "ScriptedHttpServer.h"
#include "TinyproxyProcess.h"
#include "WebRequestCall.h"

namespace mvaddr::testing {
namespace {

// A real proxy that asks for Basic authentication, in front of a loopback
// server.
class WebRequestProxyTest : public ::testing::Test {
  protected:
    WebRequestProxyTest()
        : server_([](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, "origin"); }),
          proxy_("puser", "ppass") {}

    void SetUp() override { ASSERT_TRUE(proxy_.IsRunning()) << "tinyproxy did not start"; }

    WebRequestCall CallThroughProxy(const Text& user, const Text& password) {
        WebRequestCall call;
        call.url = server_.Url("/via");
        call.proxy = proxy_.Address();
        call.proxyUser = user;
        call.proxyPassword = password;
        call.timeoutSeconds = 5;
        call.Run();
        return call;
    }

    ScriptedHttpServer server_;
    TinyproxyProcess proxy_;
};

TEST_F(WebRequestProxyTest, ReachesTheServerWithTheProxysCredentials) {
    const WebRequestCall call = CallThroughProxy("puser", "ppass");
    EXPECT_EQ(call.statusText, "200 OK");
    EXPECT_EQ(call.result, "origin");
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].Target(), "/via");
}

struct RefusedCase {
    const char* name;
    Text user;
    Text password;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestProxyRefusedTest : public WebRequestProxyTest,
                                   public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(WebRequestProxyRefusedTest, GetsTheProxysRefusal) {
    const WebRequestCall call = CallThroughProxy(GetParam().user, GetParam().password);
    // tinyproxy answers a missing login with 407 and a wrong one with 401.
    EXPECT_THAT(call.statusText, ::testing::MatchesRegex("40[17] .+"));
    EXPECT_TRUE(server_.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Credentials, WebRequestProxyRefusedTest,
                         ::testing::Values(RefusedCase{"Wrong", "puser", "wrong"},
                                           RefusedCase{"UserOnly", "puser", ""},
                                           RefusedCase{"PasswordOnly", "", "ppass"},
                                           RefusedCase{"None", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mvaddr::testing
