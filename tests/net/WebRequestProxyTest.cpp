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

// A loopback server in the proxy's place that refuses every request with a
// 407, the CONNECT of an https address and a plain http request alike.
ScriptedReply ProxyRefusal(const ReceivedRequest&) {
    return HttpAnswer(407, "Proxy Authentication Required",
                      {"Proxy-Authenticate: Basic realm=\"proxy\"", "Set-Cookie: pc=1"}, "denied");
}

const char kProxyRefusalHeaders[] =
    "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"proxy\"\r\n"
    "Set-Cookie: pc=1\r\nContent-Length: 6\r\nConnection: close\r\n\r\n";

struct ProxyAnswerCase {
    const char* name;
    Text url;
    std::string method;  // as the proxy received it
    std::string target;
    // What the call hands out of the proxy's answer besides its status and
    // headers. Through a tunnel, the answer is the proxy's own and not the
    // https site's: no body and no cookie of it are taken.
    Text result;
    Text newCookies;
};

void PrintTo(const ProxyAnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestProxyAnswerTest : public ::testing::TestWithParam<ProxyAnswerCase> {};

TEST_P(WebRequestProxyAnswerTest, HandsOutTheProxysStatus) {
    const ProxyAnswerCase& c = GetParam();
    ScriptedHttpServer proxy(ProxyRefusal);
    WebRequestCall call;
    call.url = c.url;
    call.proxy = proxy.Address();
    call.timeoutSeconds = 5;
    call.location = "unset";
    call.Run();

    EXPECT_EQ(call.statusText, "407 Proxy Authentication Required");
    EXPECT_EQ(call.responseHeaders, kProxyRefusalHeaders);
    EXPECT_EQ(call.result, c.result);
    EXPECT_EQ(Text(call.bodyBytes.begin(), call.bodyBytes.end()), c.result);
    EXPECT_EQ(call.newCookies, c.newCookies);
    EXPECT_EQ(call.location, "unset");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method(), c.method);
    EXPECT_EQ(requests[0].Target(), c.target);
    // libcurl would add "Proxy-Connection: Keep-Alive", a header of its own
    // that no HTTP/1.1 peer needs.
    EXPECT_EQ(requests[0].HeaderCount("Proxy-Connection"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, WebRequestProxyAnswerTest,
    ::testing::Values(ProxyAnswerCase{"TunnelForHttps", "https://127.0.0.1:9/secure", "CONNECT",
                                      "127.0.0.1:9", "", ""},
                      ProxyAnswerCase{"PlainHttp", "http://127.0.0.1:9/plain", "GET",
                                      "http://127.0.0.1:9/plain", "denied", "pc=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A redirect from http to https through a proxy that refuses the tunnel: the
// proxy's 407 is the answer, and the cookies the hops before it set are
// kept.
TEST(WebRequestProxyAnswerTest, ARefusedTunnelAfterARedirectKeepsTheHopsCookies) {
    ScriptedHttpServer proxy([](const ReceivedRequest& request) {
        if (request.Method() == "CONNECT") {
            return ProxyRefusal(request);
        }
        return HttpAnswer(302, "Found",
                          {"Location: https://127.0.0.1:9/secure", "Set-Cookie: hop=1"}, "");
    });
    WebRequestCall call;
    call.url = "http://127.0.0.1:9/start";
    call.proxy = proxy.Address();
    call.cookies = "mine=2";
    call.timeoutSeconds = 5;
    call.Run();

    EXPECT_EQ(call.statusText, "407 Proxy Authentication Required");
    EXPECT_EQ(call.responseHeaders, kProxyRefusalHeaders);
    EXPECT_EQ(call.newCookies, "hop=1");
    EXPECT_EQ(*call.cookies, "hop=1; mine=2");
    EXPECT_EQ(proxy.Requests().size(), 2u);
}

// A tunnel the proxy opened is no answer: when the site behind it never
// speaks, the call fails to send, and the proxy's 200 does not pass for the
// site's.
TEST(WebRequestProxyAnswerTest, AnOpenedTunnelWithNoSiteBehindItFailsToSend) {
    ScriptedHttpServer proxy([](const ReceivedRequest&) {
        return ScriptedReply{{"HTTP/1.1 200 Connection established\r\n\r\n"}};
    });
    WebRequestCall call;
    call.url = "https://127.0.0.1:9/secure";
    call.proxy = proxy.Address();
    call.timeoutSeconds = 5;
    call.Run();

    EXPECT_EQ(call.statusText, kSendFailed);
    EXPECT_EQ(call.responseHeaders, "");
    EXPECT_EQ(proxy.Requests().size(), 1u);
}

// The CONNECT speaks to the proxy only: none of the lines meant for the site
// (the caller's, the defaults, cookies, server credentials) goes with it, and
// no Proxy-Connection line of libcurl's own either.
TEST(WebRequestProxyAnswerTest, TheTunnelsConnectCarriesHostAndProxyCredentialsOnly) {
    ScriptedHttpServer proxy(ProxyRefusal);
    WebRequestCall call;
    call.url = "https://127.0.0.1:9/secure";
    call.proxy = proxy.Address();
    call.proxyUser = "u";
    call.proxyPassword = "p";
    call.serverUser = "s";
    call.serverPassword = "t";
    call.extraHeaders = "X-Site: 1\r\nAuthorization: Bearer z";
    call.cookies = "c=1";
    call.timeoutSeconds = 5;
    call.Run();

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "CONNECT 127.0.0.1:9 HTTP/1.1");
    EXPECT_EQ(requests[0].headerBlock, "Host: 127.0.0.1:9\r\nProxy-Authorization: Basic dTpw\r\n");
}

// A proxy named without a port is reached on port 80, as the platform's
// HTTP service reaches it.
TEST(WebRequestProxyPortTest, AProxyWithoutAPortIsReachedOnPort80) {
    ScriptedHttpServer proxy([](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, "p"); },
                             80);
    if (!proxy.IsListening()) {
        GTEST_SKIP() << "127.0.0.1:80 cannot be bound here (taken, or no right to bind it)";
    }
    WebRequestCall call;
    call.url = "http://127.0.0.1:9/via";
    call.proxy = "127.0.0.1";
    call.timeoutSeconds = 5;
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    EXPECT_EQ(call.result, "p");
    ASSERT_EQ(proxy.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests()[0].Target(), "http://127.0.0.1:9/via");
}

}  // namespace
}  // namespace mvaddr::testing
