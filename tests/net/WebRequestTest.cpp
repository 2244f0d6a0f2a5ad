/*
 * Tests run WebRequestCall against local ScriptedHttpServer instances and check two sides: what
 * the server received and what the call hands back in its out-fields. Each test builds a call with
 * CallTo or PrefilledCallTo, sets its inputs and runs it once. It then reads server.Requests() for
 * the wire side and the call's fields for the result side. PrefilledCallTo and ExpectOutsUntouched
 * work as a pair: a call that fails before any response is read must leave the pre-set out-fields
 * as they were. Parameterized suites cover methods, bad addresses and malformed answers, and the
 * single tests cover redirects, cookies, credentials, proxies, limits, time-outs and event-loop
 * turns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"
#include "sys/PendingMessages.h"

namespace mvaddr::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

// The header lines the call sends when the caller adds none, in this order, each ended by CRLF.
// The first test compares the whole received block against Host followed by this text, so a change
// to the defaults shows up there.
constexpr char kDefaultBlock[] =
    "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"
    "Accept: text/html, application/xhtml+xml, */*\r\n"
    "Accept-Encoding: gbk, GB2312\r\n"
    "Accept-Language: zh-cn\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\n"
    "Cache-Control: no-cache\r\n";

// Script that answers every request with 200 and the body ok, so tests using it can check result
// against ok.
ScriptedReply Ok(const ReceivedRequest&) {
    return HttpAnswer(200, "OK", {}, "ok");
}

// Only url is set, and every other field keeps its default. Because cookies stays unset,
// FollowsRedirectsAndReportsTheFinalResponseOnly sees no Cookie line on the second hop.
WebRequestCall CallTo(const std::string& url) {
    WebRequestCall call;
    call.url = url;
    return call;
}

// Out-arguments filled before a call that must leave them alone.
WebRequestCall PrefilledCallTo(const std::string& url) {
    WebRequestCall call = CallTo(url);
    // Each value differs from anything a call could produce, so ExpectOutsUntouched can tell an
    // untouched field from a cleared or rewritten one.
    call.newCookies = "old-new";
    call.responseHeaders = "old-headers";
    call.location = "old-location";
    // statusText is filled too, but ExpectOutsUntouched never checks it, because every failing
    // call writes its error there.
    call.statusText = "old-status";
    call.bodyBytes = {'o', 'l', 'd'};
    return call;
}

// result is not prefilled, so the check is that the call left it empty.
void ExpectOutsUntouched(const WebRequestCall& call) {
    EXPECT_EQ(call.result, "");
    EXPECT_EQ(call.newCookies, "old-new");
    EXPECT_EQ(call.responseHeaders, "old-headers");
    EXPECT_EQ(call.location, "old-location");
    EXPECT_EQ(call.bodyBytes, ByteSet({'o', 'l', 'd'}));
}

// "127.0.0.1:<port>" where nobody listens any more.
std::string ClosedAddress() {
    // The server lives only inside this function: its address is read, then its destructor stops
    // it on return, so the port now refuses connections.
    ScriptedHttpServer server(Ok);
    return server.Address();
}

// The received header block is compared byte for byte, so any extra, missing or reordered line
// fails. Host comes first and carries the server's address with its port.
TEST(WebRequestTest, SendsTheDefaultHeaderBlockAndNothingElseButHost) {
    ScriptedHttpServer server(Ok);
    WebRequestCall call = CallTo(server.Url("/p?a=1"));
    call.Run();

    EXPECT_EQ(call.result, "ok");
    EXPECT_EQ(call.statusText, "200 OK");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "GET /p?a=1 HTTP/1.1");
    EXPECT_EQ(requests[0].headerBlock, "Host: " + server.Address() + "\r\n" + kDefaultBlock);
}

TEST(WebRequestTest, RequestsThePathAndQueryOfTheAddress) {
    ScriptedHttpServer server(Ok);
    const std::string origin = "http://" + server.Address();
    // Each pair maps what follows the origin to the target the server must see. An empty path
    // becomes a slash, a bare query gets a slash in front, and dot segments go out as written
    // rather than resolved.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "/"}, {"/p?a=1", "/p?a=1"}, {"?x=1", "/?x=1"}, {"/a/../b", "/a/../b"}};
    for (const auto& [suffix, target] : cases) {
        WebRequestCall call = CallTo(origin + suffix);
        call.Run();
        // Requests() accumulates across the loop, so back() is this iteration's request. The
        // ASSERT guards back() against an empty list.
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_EQ(server.Requests().back().Target(), target) << suffix;
    }
}

TEST(WebRequestTest, SendsTheCallersHeadersFirstAndTheCookieLineLast) {
    ScriptedHttpServer server(Ok);
    WebRequestCall call = CallTo("http://" + server.Address());
    // The lower-case names check that matching against the defaults ignores case: the caller's
    // User-Agent and Content-Type replace the default ones instead of being sent beside them.
    call.extraHeaders = "user-agent: X\r\ncontent-type: text/plain\r\nX-Empty:";
    call.cookies = "a=1; b=2";
    call.Run();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Target(), "/");
    EXPECT_EQ(requests[0].headers.at(1).first, "user-agent");  // right after Host
    EXPECT_EQ(requests[0].Header("User-Agent"), "X");
    EXPECT_EQ(requests[0].HeaderCount("User-Agent"), 1);
    EXPECT_EQ(requests[0].HeaderCount("Content-Type"), 1);  // the caller's, any case
    EXPECT_EQ(requests[0].HeaderCount("X-Empty"), 1);       // sent with an empty value
    EXPECT_EQ(requests[0].Header("Cookie"), "a=1; b=2");
    // Cookie comes from the cookies field and is sent after every caller and default line.
    EXPECT_EQ(requests[0].headers.back().first, "Cookie");
}

// method is the number given to the call, data the body, and verb the request method the server
// must see.
struct MethodCase {
    int method;
    Text data;
    std::string verb;
};

// "Number1SendsPOSTWith12Bytes".
std::string NameOf(const MethodCase& c) {
    // gtest parameter names allow only letters, digits and underscores, so a negative number is
    // spelled out: {-1, "", "GET"} gives NumberMinus1SendsGET.
    const std::string number =
        c.method < 0 ? "Minus" + std::to_string(-c.method) : std::to_string(c.method);
    const std::string body = c.data.empty() ? "" : "With" + std::to_string(c.data.size()) + "Bytes";
    return "Number" + number + "Sends" + c.verb + body;
}

void PrintTo(const MethodCase& c, std::ostream* out) {
    *out << NameOf(c);
}

class WebRequestMethodTest : public ::testing::TestWithParam<MethodCase> {};

// The body arrives exactly as given, with no Expect or Transfer-Encoding line. A HEAD answer
// carries no body, so result stays empty there even though Ok writes one.
TEST_P(WebRequestMethodTest, SendsTheVerbAndTheBodyAsTheyAre) {
    const MethodCase& c = GetParam();
    ScriptedHttpServer server(Ok);
    WebRequestCall call = CallTo(server.Url("/m"));
    call.method = c.method;
    call.data = c.data;
    call.Run();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method(), c.verb);
    EXPECT_EQ(requests[0].body, c.data);
    EXPECT_EQ(requests[0].HeaderCount("Expect"), 0);
    EXPECT_EQ(requests[0].HeaderCount("Transfer-Encoding"), 0);
    EXPECT_EQ(call.statusText, "200 OK");
    EXPECT_EQ(call.result, c.verb == "HEAD" ? "" : "ok");
}

// Numbers 7 and -1 are outside the four known ones and still go out as GET. The PUT body holds raw
// non-ASCII bytes, which must arrive unchanged.
INSTANTIATE_TEST_SUITE_P(Methods, WebRequestMethodTest,
                         ::testing::Values(MethodCase{0, "", "GET"},
                                           MethodCase{1, "a=1&b=%D6%D0", "POST"},
                                           MethodCase{1, "", "POST"}, MethodCase{2, "", "HEAD"},
                                           MethodCase{3, "\xD6\xD0 put", "PUT"},
                                           MethodCase{7, "", "GET"}, MethodCase{-1, "", "GET"},
                                           // Large enough that a client might ask for 100-continue.
                                           MethodCase{1, Text(1536 * 1024, 'x'), "POST"}),
                         [](const auto& info) { return NameOf(info.param); });

// A 404 is not a failure of the call: status, body and headers come out as for a 200. The header
// text runs from the status line through the blank line and holds none of the body.
TEST(WebRequestTest, HandsOutErrorStatusesAndTheirBodies) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        return HttpAnswer(404, "Not Found", {"X-Why: gone"}, "no such page");
    });
    WebRequestCall call = CallTo(server.Url("/missing"));
    call.Run();

    EXPECT_EQ(call.statusText, "404 Not Found");
    EXPECT_EQ(call.result, "no such page");
    EXPECT_THAT(call.responseHeaders, HasSubstr("\r\nX-Why: gone\r\n"));
    EXPECT_EQ(call.responseHeaders.substr(0, 24), "HTTP/1.1 404 Not Found\r\n");
    EXPECT_EQ(call.responseHeaders.substr(call.responseHeaders.size() - 4), "\r\n\r\n");
}

// The server writes raw HTTP/1.0 bytes with bare LF line ends. The call still reads status, cookie
// and length, and it rebuilds responseHeaders with CRLF after every line, including the final
// empty one.
TEST(WebRequestTest, HeaderLinesEndedByABareLineFeedComeOutWithCrLf) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        return ScriptedReply{{"HTTP/1.0 200 Fine\nSet-Cookie: a=1\nContent-Length: 2\n\nok"}};
    });
    WebRequestCall call = CallTo(server.Url());
    call.Run();

    EXPECT_EQ(call.result, "ok");
    EXPECT_EQ(call.statusText, "200 Fine");
    EXPECT_EQ(call.newCookies, "a=1");
    EXPECT_EQ(call.responseHeaders,
              "HTTP/1.0 200 Fine\r\nSet-Cookie: a=1\r\nContent-Length: 2\r\n\r\n");
}

// result is text cut at the first zero byte, so the five bytes give ab, while bodyBytes keeps all
// five.
TEST(WebRequestTest, TheTextStopsAtAZeroByteWhileTheBytesKeepEverything) {
    const std::string body("ab\0cd", 5);
    ScriptedHttpServer server(
        [&body](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, body); });
    WebRequestCall call = CallTo(server.Url());
    call.Run();

    EXPECT_EQ(call.result, "ab");
    EXPECT_EQ(call.bodyBytes, ByteSet(body.begin(), body.end()));
}

// PrefilledCallTo put old bytes into bodyBytes. A successful call with an empty body clears them,
// unlike the failure paths checked by ExpectOutsUntouched.
TEST(WebRequestTest, AnEmptyBodyReplacesWhatTheBytesHeld) {
    ScriptedHttpServer server(
        [](const ReceivedRequest&) { return HttpAnswer(204, "No Content", {}, ""); });
    WebRequestCall call = PrefilledCallTo(server.Url());
    call.Run();

    EXPECT_EQ(call.statusText, "204 No Content");
    EXPECT_EQ(call.result, "");
    EXPECT_TRUE(call.bodyBytes.empty());
}

// /start redirects to /end; each sets a cookie.
ScriptedReply RedirectOnce(const ReceivedRequest& request) {
    if (request.Target() == "/start") {
        // The 302 carries a body, which only NoRedirectHandsOutTheRedirectItself gets to see.
        return HttpAnswer(302, "Found", {"Location: /end", "Set-Cookie: hop=1; path=/"}, "moved");
    }
    return HttpAnswer(200, "OK", {"Set-Cookie: end=2"}, "arrived");
}

// location is set before the call and must survive, because only the final answer fills the outs
// and that answer has no Location line. newCookies likewise lists only the final answer's cookie,
// not the hop's.
TEST(WebRequestTest, FollowsRedirectsAndReportsTheFinalResponseOnly) {
    ScriptedHttpServer server(RedirectOnce);
    WebRequestCall call = CallTo(server.Url("/start"));
    call.location = "kept";
    call.Run();

    EXPECT_EQ(call.result, "arrived");
    EXPECT_EQ(call.statusText, "200 OK");
    EXPECT_THAT(call.responseHeaders, Not(HasSubstr("302")));
    EXPECT_EQ(call.location, "kept");
    EXPECT_EQ(call.newCookies, "end=2");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Target(), "/end");
    EXPECT_EQ(requests[1].HeaderCount("Cookie"), 0);  // cookies left out: no cookie handling
}

// Setting cookies, even to an empty string, turns on cookie handling. The hop's Set-Cookie then
// goes with the next request, and the cookies of both responses end up in the merged list.
TEST(WebRequestTest, GivenCookiesGoWithTheNextHopAndAreMerged) {
    ScriptedHttpServer server(RedirectOnce);
    WebRequestCall call = CallTo(server.Url("/start"));
    call.cookies = "";
    call.Run();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].HeaderCount("Cookie"), 0);  // an empty list adds no Cookie line
    EXPECT_EQ(requests[1].Header("Cookie"), "hop=1");
    EXPECT_EQ(*call.cookies, "hop=1; end=2");  // the hop's cookie is kept too
}

// With noRedirect the 302 is the final answer: its body, status, Location value and cookie are
// handed out, and /end is never requested.
TEST(WebRequestTest, NoRedirectHandsOutTheRedirectItself) {
    ScriptedHttpServer server(RedirectOnce);
    WebRequestCall call = CallTo(server.Url("/start"));
    call.noRedirect = true;
    call.Run();

    EXPECT_EQ(call.result, "moved");
    EXPECT_EQ(call.statusText, "302 Found");
    EXPECT_EQ(call.location, "/end");
    EXPECT_EQ(call.newCookies, "hop=1");
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Every answer redirects to the same path. Once kMaxRedirects redirects have been followed, the
// call gives up with kNoResponse instead of handing out the last redirect.
TEST(WebRequestTest, EndlessRedirectsEndAsNoResponse) {
    ScriptedHttpServer server(
        [](const ReceivedRequest&) { return HttpAnswer(302, "Found", {"Location: /again"}, ""); });
    WebRequestCall call = CallTo(server.Url("/again"));
    call.Run();

    EXPECT_EQ(call.statusText, kNoResponse);
    EXPECT_EQ(call.result, "");
    // The first request and every redirect it may follow.
    EXPECT_EQ(server.Requests().size(), 1u + kMaxRedirects);
}

// The response sets a, which is already in the given list, and b, which is new. The merged list
// puts the response's cookies first in the order sent, then the caller's cookies that were not
// replaced, so a=0; d=4 becomes a=1; b=2; d=4. The lower-case set-cookie line counts as well, and
// newCookies drops attributes such as path.
TEST(WebRequestTest, MergesTheResponsesCookiesIntoTheGivenList) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        return HttpAnswer(200, "OK", {"set-cookie: a=1; path=/", "Set-Cookie: b=2"}, "");
    });
    WebRequestCall call = CallTo(server.Url());
    call.cookies = "a=0; d=4";
    call.Run();

    EXPECT_EQ(server.Requests().at(0).Header("Cookie"), "a=0; d=4");
    EXPECT_EQ(*call.cookies, "a=1; b=2; d=4");
    EXPECT_EQ(call.newCookies, "a=1;b=2");
    EXPECT_THAT(call.responseHeaders, HasSubstr("Set-Cookie: a=1; path=/\r\n"));
}

// Pairs from one answer are joined with ";" alone, as in a=1;b=2 above. Text the caller already
// held is kept, and the new pairs follow it after "; ".
TEST(WebRequestTest, AppendsNewCookiesToWhatTheCallerHeld) {
    ScriptedHttpServer server(
        [](const ReceivedRequest&) { return HttpAnswer(200, "OK", {"Set-Cookie: a=1"}, ""); });
    WebRequestCall call = CallTo(server.Url());
    call.newCookies = "x=9";
    call.Run();
    EXPECT_EQ(call.newCookies, "x=9; a=1");
}

// Authorization goes out only when both serverUser and serverPassword are given. A user alone adds
// none, and that call still gets a normal 200.
TEST(WebRequestTest, SendsBasicCredentialsOnlyWhenBothAreGiven) {
    ScriptedHttpServer server(Ok);
    WebRequestCall both = CallTo(server.Url());
    both.serverUser = "user";
    both.serverPassword = "pass";
    both.Run();
    WebRequestCall userOnly = CallTo(server.Url());
    userOnly.serverUser = "user";
    userOnly.Run();
    // Credentials written inside the address are not used.
    CallTo("http://inside:secret@" + server.Address() + "/").Run();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(requests[1].HeaderCount("Authorization"), 0);
    EXPECT_EQ(requests[2].HeaderCount("Authorization"), 0);
    EXPECT_EQ(userOnly.statusText, "200 OK");
}

// A redirect whose address carries credentials: they are not used, while the
// caller's own still are.
TEST(WebRequestTest, CredentialsInARedirectAddressAreNotUsed) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        if (request.Target() == "/start") {
            const std::string target = "http://bob:pw2@" + request.Header("Host") + "/end";
            return HttpAnswer(302, "Found", {"Location: " + target}, "");
        }
        return HttpAnswer(200, "OK", {}, "arrived");
    });
    // The loop runs once without and once with caller credentials. Requests 0 and 1 belong to the
    // first run and 2 and 3 to the second, and only the second run's /end request may carry
    // Authorization, with the same value as the test above.
    for (const Text& user : {Text(), Text("user")}) {
        WebRequestCall call = CallTo(server.Url("/start"));
        call.serverUser = user;
        call.serverPassword = user.empty() ? "" : "pass";
        call.Run();
        EXPECT_EQ(call.statusText, "200 OK") << user;
        EXPECT_EQ(call.result, "arrived") << user;
    }

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].Target(), "/end");
    EXPECT_EQ(requests[1].HeaderCount("Authorization"), 0);
    EXPECT_EQ(requests[3].Target(), "/end");
    EXPECT_EQ(requests[3].Header("Authorization"), "Basic dXNlcjpwYXNz");
}

// The proxy variables, in both lower and upper case, point at an address that refuses connections,
// so getting ok shows the call connected directly. They are removed right after the call so later
// tests run without them.
TEST(WebRequestTest, UsesNoProxyFromTheEnvironment) {
    ScriptedHttpServer server(Ok);
    const std::string deadProxy = "http://" + ClosedAddress();
    setenv("http_proxy", deadProxy.c_str(), 1);
    setenv("HTTPS_PROXY", deadProxy.c_str(), 1);
    setenv("ALL_PROXY", deadProxy.c_str(), 1);
    WebRequestCall call = CallTo(server.Url());
    call.Run();
    unsetenv("http_proxy");
    unsetenv("HTTPS_PROXY");
    unsetenv("ALL_PROXY");

    EXPECT_EQ(call.result, "ok");
}

// The .invalid domain never resolves, so the call can succeed only through the proxy. The proxy
// sees the absolute address in the request line, the origin's Host, and Proxy-Authorization built
// from proxyUser and proxyPassword.
TEST(WebRequestTest, SendsAnHttpRequestThroughTheGivenProxy) {
    ScriptedHttpServer proxy(Ok);
    WebRequestCall call = CallTo("http://origin.invalid:8080/p?q=1");
    call.proxy = proxy.Address();
    call.proxyUser = "pu";
    call.proxyPassword = "pp";
    call.Run();

    EXPECT_EQ(call.result, "ok");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "GET http://origin.invalid:8080/p?q=1 HTTP/1.1");
    EXPECT_EQ(requests[0].Header("Host"), "origin.invalid:8080");
    EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "Basic cHU6cHA=");
    EXPECT_EQ(requests[0].HeaderCount("Proxy-Connection"), 0);
}

TEST(WebRequestTest, TunnelsHttpsThroughTheGivenProxy) {
    ScriptedHttpServer proxy(
        [](const ReceivedRequest&) { return HttpAnswer(403, "Forbidden", {}, "no"); });
    WebRequestCall call = PrefilledCallTo("https://origin.invalid/secret");
    call.proxy = proxy.Address();
    call.Run();

    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // For https the call first asks the proxy for a tunnel with CONNECT, using port 443 when the
    // address gives none, and the script refuses it.
    EXPECT_EQ(requests[0].requestLine, "CONNECT origin.invalid:443 HTTP/1.1");
    // No tunnel, so nothing was sent: the proxy's refusal is the answer, and
    // nothing of it passes for the site's.
    EXPECT_EQ(call.statusText, "403 Forbidden");
    // The header text is the proxy's reply, including the Content-Length and Connection lines that
    // HttpAnswer adds. The body is cleared rather than handed out, while newCookies and location
    // keep their prefilled values.
    EXPECT_EQ(call.responseHeaders,
              "HTTP/1.1 403 Forbidden\r\nContent-Length: 2\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(call.result, "");
    EXPECT_TRUE(call.bodyBytes.empty());
    EXPECT_EQ(call.newCookies, "old-new");
    EXPECT_EQ(call.location, "old-location");
}

// name becomes the gtest parameter name, so each must be a distinct identifier.
struct BadAddressCase {
    const char* name;
    Text url;
};

void PrintTo(const BadAddressCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestBadAddressTest : public ::testing::TestWithParam<BadAddressCase> {};

TEST_P(WebRequestBadAddressTest, FailsWith701AndTouchesNothingElse) {
    WebRequestCall call = PrefilledCallTo(GetParam().url);
    call.Run();
    EXPECT_EQ(call.statusText, kBadAddress);
    ExpectOutsUntouched(call);
}

// Each address fails before any connection is made: empty, no scheme, a scheme other than http or
// https, no host, and a port above 65535.
INSTANTIATE_TEST_SUITE_P(Addresses, WebRequestBadAddressTest,
                         ::testing::Values(BadAddressCase{"Empty", ""},
                                           BadAddressCase{"NoScheme", "just words"},
                                           BadAddressCase{"OtherScheme", "ftp://127.0.0.1/x"},
                                           BadAddressCase{"NoHost", "http://"},
                                           BadAddressCase{"BadPort", "http://127.0.0.1:99999/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebRequestTest, RefusesHeaderLinesThatAreNoHeaders) {
    ScriptedHttpServer server(Ok);
    // A line without a colon, or text that hides a second line behind a bare LF, is refused as a
    // whole. The server must see no request at all, checked after the loop.
    for (const Text& extra : {Text("no colon here"), Text("X-A: 1\nX-Injected: 2"),
                              Text("Content-Length: 3\nX-Injected: 2")}) {
        WebRequestCall call = PrefilledCallTo(server.Url());
        call.extraHeaders = extra;
        call.Run();
        EXPECT_EQ(call.statusText, kHeadersRefused) << extra;
        ExpectOutsUntouched(call);
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(WebRequestTest, ConnectionFailuresAreSendFailures) {
    ScriptedHttpServer plain(Ok);
    // Both failures happen before any response is read. The status is therefore kSendFailed rather
    // than kNoResponse, and the outs keep their prefilled values.
    for (const std::string& url : {"http://" + ClosedAddress() + "/",
                                   // The certificate check of https fails against a plain server.
                                   "https://" + plain.Address() + "/"}) {
        WebRequestCall call = PrefilledCallTo(url);
        call.timeoutSeconds = 1;
        call.Run();
        EXPECT_EQ(call.statusText, kSendFailed) << url;
        ExpectOutsUntouched(call);
    }
}

struct SilentCase {
    const char* name;
    ScriptedReply reply;
};

void PrintTo(const SilentCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestNoResponseTest : public ::testing::TestWithParam<SilentCase> {};

TEST_P(WebRequestNoResponseTest, EndsWith712) {
    // GetParam is static in gtest's parameter interface, so this captureless lambda can call it.
    ScriptedHttpServer server([](const ReceivedRequest&) { return GetParam().reply; });
    WebRequestCall call = PrefilledCallTo(server.Url());
    call.timeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    call.Run();
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(call.statusText, kNoResponse);
    ExpectOutsUntouched(call);
    EXPECT_LT(took, 10s);  // the one-second limit applies, not the 30-second default
}

// None of these gives a complete status line and header block. The cases are silence held open, an
// immediate close, a status line without its line end, headers with no blank line after them, and
// text that is not HTTP.
INSTANTIATE_TEST_SUITE_P(
    Malformed, WebRequestNoResponseTest,
    ::testing::Values(SilentCase{"NeverAnswers", ScriptedReply{{}, 0ms, true}},
                      SilentCase{"ClosesAtOnce", ScriptedReply{}},
                      SilentCase{"StatusLineWithoutLineEnd", ScriptedReply{{"HTTP/1.1 200 OK"}}},
                      SilentCase{"HeadersCutShort",
                                 ScriptedReply{{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"}}},
                      SilentCase{"NotHttp", ScriptedReply{{"hello there\r\n\r\n"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A body cut short still hands out what arrived, but keeps the read error in
// the status text, so a caller can tell it from a whole body.
TEST(WebRequestTest, ABodyCutShortGivesWhatArrivedAndKeepsTheReadError) {
    // With false the server closes after ten of the 100 promised bytes. With true it leaves the
    // connection open, so the one-second time-out must end the read, and both runs must end the
    // same way.
    for (bool holdOpen : {false, true}) {
        ScriptedHttpServer server([holdOpen](const ReceivedRequest&) {
            return ScriptedReply{{"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nLocation: /next\r\n"
                                  "Content-Length: 100\r\n\r\n0123456789"},
                                 0ms,
                                 holdOpen};
        });
        WebRequestCall call = CallTo(server.Url());
        call.timeoutSeconds = 1;
        const auto start = std::chrono::steady_clock::now();
        call.Run();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << holdOpen;
        EXPECT_EQ(call.statusText, kReadFailed) << holdOpen;
        EXPECT_EQ(call.result, "0123456789") << holdOpen;
        EXPECT_EQ(call.bodyBytes.size(), 10u) << holdOpen;
        EXPECT_THAT(call.responseHeaders, HasSubstr("HTTP/1.1 200 OK\r\n")) << holdOpen;
        EXPECT_EQ(call.newCookies, "a=1") << holdOpen;
        EXPECT_EQ(call.location, "/next") << holdOpen;
    }
}

// An answer past the body limit is cut there, like a body cut short.
TEST(WebRequestTest, ReceivesNoMoreThanTheBodyLimit) {
    constexpr std::size_t kLimit = kMaxResponseBodyBytes;
    const std::string mebibyte(1024 * 1024, 'x');
    struct Case {
        const char* name;
        ScriptedReply reply;
        std::string statusText;
    };
    const std::vector<Case> cases = {
        {"AtTheLimit", HttpAnswer(200, "OK", {}, std::string(kLimit, 'x')), "200 OK"},
        // No length given; more than the limit, then the connection stays open.
        {"PastTheLimit", ScriptedReply{{"HTTP/1.1 200 OK\r\n\r\n"}, 0ms, true}, kReadFailed},
    };
    for (const Case& c : cases) {
        // A copy, since cases is const and pieces are added only for the held-open case.
        ScriptedReply reply = c.reply;
        if (reply.holdOpen) {
            // Integer division rounds down, and the extra piece makes the total exceed kLimit by
            // more than zero and at most one mebibyte.
            reply.pieces.insert(reply.pieces.end(), kLimit / mebibyte.size() + 1, mebibyte);
        }
        // server is declared after reply, so it is destroyed first and stops reading the captured
        // copy before the copy goes away.
        ScriptedHttpServer server([&reply](const ReceivedRequest&) { return reply; });
        WebRequestCall call = CallTo(server.Url());
        call.timeoutSeconds = 1;
        call.Run();
        EXPECT_EQ(call.statusText, c.statusText) << c.name;
        EXPECT_EQ(call.bodyBytes.size(), kLimit) << c.name;
        EXPECT_EQ(call.result.size(), kLimit) << c.name;
    }
}

// A call's total limit is twelve times its time-out: a peer that keeps
// sending a little, never stalling, is cut off there, with the error of a
// stall at that step. (The limits themselves are tried with shorter times on
// the exchange.)
TEST(WebRequestTest, ATricklingAnswerEndsAtTwelveTimesTheTimeout) {
    // Pieces go out 400 ms apart: the header piece, then 100 single bytes. Every gap stays below
    // the one-second stall limit, so only the total limit can end the call.
    ScriptedReply reply{{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"}, 400ms};
    reply.pieces.insert(reply.pieces.end(), 100, "x");  // forty seconds in all
    ScriptedHttpServer server([&reply](const ReceivedRequest&) { return reply; });
    WebRequestCall call = CallTo(server.Url());
    call.timeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    call.Run();
    const auto took = std::chrono::steady_clock::now() - start;
    // With a one-second time-out the total limit is kTotalTimeoutFactor seconds. The window allows
    // one second early and five late for scheduling.
    EXPECT_GT(took, std::chrono::seconds(kTotalTimeoutFactor) - 1s);
    EXPECT_LT(took, std::chrono::seconds(kTotalTimeoutFactor) + 5s);
    EXPECT_EQ(call.statusText, kReadFailed);
    // At one byte per 400 ms, about thirty bytes arrive in twelve seconds, well short of the 100
    // promised.
    EXPECT_LT(call.bodyBytes.size(), 100u);
}

// Four bytes 400 ms apart take about 1.6 s in all, more than the one-second time-out. No single
// gap reaches it, so the time-out is measured between reads, not over the whole answer.
TEST(WebRequestTest, ASlowSteadyAnswerIsNotCutByTheTimeout) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        return ScriptedReply{{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n", "a", "b", "c", "d"},
                             400ms};
    });
    WebRequestCall call = CallTo(server.Url());
    call.timeoutSeconds = 1;
    call.Run();
    EXPECT_EQ(call.result, "abcd");
}

TEST(WebRequestTest, ZeroOrNegativeTimeoutMeansTheDefaultNotNone) {
    for (int timeout : {0, -5}) {
        ScriptedHttpServer server([](const ReceivedRequest&) {
            // Pieces come 1200 ms apart, so a zero or negative value used as a literal time-out
            // would cut the answer off. Getting ok shows that a longer default is used.
            return ScriptedReply{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n", "ok"}, 1200ms};
        });
        WebRequestCall call = CallTo(server.Url());
        call.timeoutSeconds = timeout;
        call.Run();
        EXPECT_EQ(call.result, "ok") << timeout;
    }
}

// Counts each turn the call gives to pending messages while an instance lives. The destructor
// clears the hook rather than restoring an earlier one, so counters must not be nested.
class PendingMessageCounter {
  public:
    PendingMessageCounter() {
        SetPendingMessageHook([this] { ++turns_; });
    }
    ~PendingMessageCounter() { SetPendingMessageHook({}); }
    int Turns() const { return turns_; }

  private:
    int turns_ = 0;
};

// Each counter sits in its own block, so its hook is removed before the next call starts and the
// counts never mix.
TEST(WebRequestTest, GivesTheEventLoopATurnPerStepAndHeaderLine) {
    ScriptedHttpServer server(Ok);
    {
        PendingMessageCounter counter;
        CallTo(server.Url()).Run();
        // Nine steps, then the status line, Content-Length, Connection and
        // the empty line, then one after the charset step.
        EXPECT_EQ(counter.Turns(), 9 + 4 + 1);
    }
    {
        PendingMessageCounter counter;
        CallTo("nowhere").Run();
        EXPECT_EQ(counter.Turns(), 1);  // only the platform check succeeded
    }
    {
        PendingMessageCounter counter;
        CallTo("http://" + ClosedAddress() + "/").Run();
        EXPECT_EQ(counter.Turns(), 7);  // up to and including the headers
    }
}

}  // namespace
}  // namespace mvaddr::testing
