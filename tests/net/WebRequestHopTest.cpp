// What the requests along a call's redirects carry: cookies as a cookie
// engine keeps them, the caller's lines only where they belong, and the
// redirect's own body neither awaited nor kept. Other host names (a.test,
// sso.test) are reached through a loopback server that also answers as an
// HTTP proxy, so no name is looked up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"

namespace mvaddr::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

// Answers each absolute target ("http://a.test/login") from a table; a
// target not in it gets "200 OK" with the target as its body.
class Sites {
  public:
    explicit Sites(std::map<std::string, ScriptedReply> replies)
        : replies_(std::move(replies)), server_([this](const ReceivedRequest& request) {
              const auto found = replies_.find(request.Target());
              return found != replies_.end() ? found->second
                                             : HttpAnswer(200, "OK", {}, request.Target());
          }) {}

    WebRequestCall CallTo(const std::string& url) const {
        WebRequestCall call;
        call.url = url;
        call.proxy = server_.Address();
        call.timeoutSeconds = 5;
        return call;
    }
    std::vector<ReceivedRequest> Requests() const { return server_.Requests(); }

  private:
    const std::map<std::string, ScriptedReply> replies_;
    ScriptedHttpServer server_;
};

ScriptedReply Redirect(const std::string& location, std::vector<std::string> lines = {}) {
    lines.push_back("Location: " + location);
    return HttpAnswer(302, "Found", lines, "");
}

TEST(WebRequestHopTest, CookiesAHopSetsKeepTheirPathDomainSecureAndExpiry) {
    const Sites sites({
        {"http://a.test/login",
         Redirect("/public", {"Set-Cookie: sec=s1; Secure", "Set-Cookie: adm=p1; Path=/admin",
                              "Set-Cookie: gone=zombie; Max-Age=0",
                              "Set-Cookie: old=stale; Expires=Thu, 01 Jan 1970 00:00:00 GMT",
                              "Set-Cookie: wide=w1; Domain=a.test"})},
        {"http://a.test/public", Redirect("http://www.a.test/")},
    });
    WebRequestCall call = sites.CallTo("http://a.test/login");
    call.cookies = "";
    call.Run();

    EXPECT_EQ(call.result, "http://www.a.test/");
    const auto requests = sites.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].Header("Cookie"), "wide=w1");
    EXPECT_EQ(requests[2].Header("Cookie"), "wide=w1");
    // Expired cookies are no live values of the merged list.
    EXPECT_EQ(*call.cookies, "sec=s1; adm=p1; wide=w1");
}

TEST(WebRequestHopTest, ACookieAnAnswerExpiresLeavesTheMergedListAndIsNotSent) {
    const Sites sites({
        {"http://a.test/1", Redirect("/2", {"Set-Cookie: sid=; Max-Age=0"})},
        {"http://a.test/2",
         HttpAnswer(200, "OK", {"Set-Cookie: k=; Expires=Thu, 01 Jan 1970 00:00:00 GMT"}, "")},
    });
    WebRequestCall call = sites.CallTo("http://a.test/1");
    call.cookies = "sid=abc; k=1; keep=2";
    call.Run();

    const auto requests = sites.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Header("Cookie"), "k=1; keep=2");
    EXPECT_EQ(*call.cookies, "keep=2");
}

// A single sign-on through another host: each host gets back its own session.
TEST(WebRequestHopTest, CookiesOfOneNameAreKeptPerHost) {
    const Sites sites({
        {"http://a.test/start",
         Redirect("http://sso.test/login", {"Set-Cookie: PHPSESSID=a-session"})},
        {"http://sso.test/login",
         Redirect("http://a.test/back", {"Set-Cookie: PHPSESSID=sso-session"})},
    });
    WebRequestCall call = sites.CallTo("http://a.test/start");
    call.cookies = "";
    call.Run();

    const auto requests = sites.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].HeaderCount("Cookie"), 0);
    EXPECT_EQ(requests[2].Header("Cookie"), "PHPSESSID=a-session");
    // Both stay in the merged list, in the order they were set.
    EXPECT_EQ(*call.cookies, "PHPSESSID=a-session; PHPSESSID=sso-session");
}

TEST(WebRequestHopTest, TheCallersHostLineGoesOnlyToTheFirstOrigin) {
    const Sites sites({{"http://a.test/start", Redirect("http://b.test/there")}});
    WebRequestCall call = sites.CallTo("http://a.test/start");
    call.extraHeaders = "Host: api.a.test";
    call.Run();

    const auto requests = sites.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Host"), "api.a.test");
    EXPECT_EQ(requests[1].Header("Host"), "b.test");
    EXPECT_EQ(requests[1].HeaderCount("Host"), 1);
}

// Blanks are percent-encoded wherever a Location writes them.
TEST(WebRequestHopTest, FollowsALocationHoldingBlanks) {
    struct Case {
        std::string location;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"http://a.test/t with space", "http://a.test/t%20with%20space"},
        {"http://a.test/q?x=a b", "http://a.test/q?x=a%20b"},
        {"/t with space", "http://a.test/t%20with%20space"},
    };
    for (const Case& c : cases) {
        const Sites sites({{"http://a.test/start", Redirect(c.location)}});
        WebRequestCall call = sites.CallTo("http://a.test/start");
        call.Run();
        EXPECT_EQ(call.statusText, "200 OK") << c.location;
        EXPECT_EQ(call.result, c.target) << c.location;
    }
}

// Once a redirect's headers are in, its body is not waited for: neither a
// body that never ends nor one past the body limit holds the call up.
TEST(WebRequestHopTest, ARedirectsBodyIsNeitherAwaitedNorKept) {
    ScriptedReply silent{
        {"HTTP/1.1 302 Found\r\nLocation: /end\r\nConnection: close\r\n\r\n"
         "partial body"}};
    silent.holdOpen = true;
    const std::size_t hugeSize = kMaxResponseBodyBytes + 1024 * 1024;
    const ScriptedReply huge{{"HTTP/1.1 302 Found\r\nLocation: /end\r\nContent-Length: " +
                                  std::to_string(hugeSize) + "\r\n\r\n",
                              std::string(hugeSize, 'x')}};
    for (const ScriptedReply& redirect : {silent, huge}) {
        ScriptedHttpServer server([&redirect](const ReceivedRequest& request) {
            return request.Target() == "/start" ? redirect : HttpAnswer(200, "OK", {}, "end");
        });
        WebRequestCall call;
        call.url = server.Url("/start");
        call.timeoutSeconds = 3;
        const auto start = std::chrono::steady_clock::now();
        call.Run();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
        EXPECT_EQ(call.statusText, "200 OK");
        EXPECT_EQ(call.result, "end");
    }
}

// Ten hops that each set many cookies: no request carries more than the
// engine's caps of 150 cookies and about 8 KB, and the call goes through to
// its end.
TEST(WebRequestHopTest, TheCookiesOneRequestCarriesAreCapped) {
    struct Case {
        int cookiesPerHop;
        std::size_t cookieBytes;
        std::size_t lastFieldAtLeast;  // what the last request still carries
    };
    for (const Case c : {Case{50, 150, 7000}, Case{10000, 12, 2000}}) {
        ScriptedHttpServer server([&c](const ReceivedRequest& request) {
            const std::string target = request.Target();
            if (target.size() < 3) {
                return HttpAnswer(200, "OK", {}, "end");
            }
            const int hop = std::stoi(target.substr(2));
            std::vector<std::string> lines;
            for (int i = 0; i < c.cookiesPerHop; ++i) {
                const std::string name = "c" + std::to_string(hop) + "_" + std::to_string(i);
                const std::size_t valueBytes =
                    c.cookieBytes - std::min(c.cookieBytes - 1, name.size() + 1);
                lines.push_back("Set-Cookie: " + name + "=" + std::string(valueBytes, 'v'));
            }
            lines.push_back(hop == kMaxRedirects ? "Location: /"
                                                 : "Location: /h" + std::to_string(hop + 1));
            return HttpAnswer(302, "Found", lines, "");
        });
        WebRequestCall call;
        call.url = server.Url("/h1");
        call.cookies = "";
        call.Run();

        EXPECT_EQ(call.statusText, "200 OK") << c.cookiesPerHop;
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u + kMaxRedirects) << c.cookiesPerHop;
        for (const ReceivedRequest& request : requests) {
            const std::string field = request.Header("Cookie");
            EXPECT_LE(field.size(), 8190u) << request.Target();
            EXPECT_LE(std::count(field.begin(), field.end(), ';'), 149) << request.Target();
        }
        EXPECT_GT(requests.back().Header("Cookie").size(), c.lastFieldAtLeast) << c.cookiesPerHop;
    }
}

// The requests of `call` to a server whose /1 sets `setCookie` and redirects
// to /2, which answers.
std::vector<ReceivedRequest> RequestsOfOneHop(WebRequestCall call, const std::string& setCookie) {
    ScriptedHttpServer server([&setCookie](const ReceivedRequest& request) {
        return request.Target() == "/1" ? Redirect("/2", {"Set-Cookie: " + setCookie})
                                        : HttpAnswer(200, "OK", {}, "");
    });
    call.url = server.Url("/1");
    call.Run();
    return server.Requests();
}

TEST(WebRequestHopTest, ACallersLineNamedLikeCookieHidesNoHopCookie) {
    WebRequestCall call;
    call.cookies = "";
    call.extraHeaders = "X-Csrf-Cookie: t0k";
    const auto requests = RequestsOfOneHop(call, "session=S1");

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Header("Cookie"), "session=S1");
    EXPECT_EQ(requests[1].Header("X-Csrf-Cookie"), "t0k");
}

TEST(WebRequestHopTest, CookieValuesGoOutByteForByteOnEveryHop) {
    WebRequestCall call;
    call.cookies = "q=a b; lang=zh cn";
    const auto requests = RequestsOfOneHop(call, "pref=dark mode");

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("Cookie"), "q=a b; lang=zh cn");
    EXPECT_EQ(requests[1].Header("Cookie"), "pref=dark mode; q=a b; lang=zh cn");
}

// A redirect that is not followed is the answer, however many came before.
TEST(WebRequestHopTest, ARedirectNotFollowedIsTheAnswerAfterTenHops) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        const int hop = std::stoi(request.Target().substr(2));
        return Redirect(hop == kMaxRedirects ? "tencent://x" : "/h" + std::to_string(hop + 1));
    });
    WebRequestCall call;
    call.url = server.Url("/h0");
    call.Run();

    EXPECT_EQ(call.statusText, "302 Found");
    EXPECT_EQ(call.location, "tencent://x");
    EXPECT_EQ(server.Requests().size(), 1u + kMaxRedirects);
}

// The fragment of the address takes no part in resolving a Location, and a
// Location of a fragment alone leads to the same page.
TEST(WebRequestHopTest, TheFragmentTakesNoPartInResolving) {
    struct Case {
        std::string location;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"next", "/dir/next"},
        {"?q=1", "/dir/page?q=1"},
        {"#frag", "/dir/page"},
    };
    for (const Case& c : cases) {
        std::atomic<int> served = 0;
        ScriptedHttpServer server([&c, &served](const ReceivedRequest& request) {
            return served++ == 0 ? Redirect(c.location)
                                 : HttpAnswer(200, "OK", {}, request.Target());
        });
        WebRequestCall call;
        call.url = server.Url("/dir/page#sec/x");
        call.Run();
        EXPECT_EQ(server.Requests().front().Target(), "/dir/page") << c.location;
        EXPECT_EQ(call.statusText, "200 OK") << c.location;
        EXPECT_EQ(call.result, c.target) << c.location;
    }
}

TEST(WebRequestHopTest, APostTurnedIntoAGetLeavesTheCallersBodyLinesBehind) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        return request.Target() == "/form" ? Redirect("/done") : HttpAnswer(200, "OK", {}, "done");
    });
    WebRequestCall call;
    call.url = server.Url("/form");
    call.method = 1;
    call.data = "k=v&x=1";
    call.extraHeaders = "Content-Length: 7\r\nX-Keep: 1";
    call.timeoutSeconds = 3;
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Method(), "GET");
    EXPECT_EQ(requests[1].HeaderCount("Content-Length"), 0);
    EXPECT_EQ(requests[1].Header("X-Keep"), "1");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(WebRequestHopTest, SendsNoAcceptLineTheBlockDidNotAskFor) {
    ScriptedHttpServer server([](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, ""); });
    WebRequestCall call;
    call.url = server.Url("/");
    call.extraHeaders = "X-Note: Accept: me";
    call.Run();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].HeaderCount("Accept"), 0);
    EXPECT_EQ(requests[0].Header("X-Note"), "Accept: me");
}

}  // namespace
}  // namespace mvaddr::testing
