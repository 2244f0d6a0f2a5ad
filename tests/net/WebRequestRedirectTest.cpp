// What WebRequest sends along a chain of redirects: the method and body each
// redirect status calls for, the cookies the hops set, and nothing private
// to another host.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"

namespace mvaddr::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kGet = 0;
constexpr int kPost = 1;
constexpr int kHead = 2;
constexpr int kPut = 3;

struct MethodCase {
    int status;
    int method;
    Text data;
    std::string nextVerb;
    bool keepsBody;
};

std::string NameOf(const MethodCase& c) {
    const char* verbs[] = {"Get", "Post", "Head", "Put"};
    return std::to_string(c.status) + verbs[c.method] + (c.data.empty() ? "" : "WithBody");
}

void PrintTo(const MethodCase& c, std::ostream* out) {
    *out << NameOf(c);
}

class WebRequestRedirectMethodTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(WebRequestRedirectMethodTest, SendsTheMethodAndBodyTheStatusCallsFor) {
    const MethodCase& c = GetParam();
    ScriptedHttpServer server([&c](const ReceivedRequest& request) {
        if (request.Target() == "/start") {
            return HttpAnswer(c.status, "Moved", {"Location: /echo"}, "");
        }
        return HttpAnswer(200, "OK", {}, "arrived");
    });
    WebRequestCall call;
    call.url = server.Url("/start");
    call.method = c.method;
    call.data = c.data;
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const ReceivedRequest& next = requests[1];
    EXPECT_EQ(next.Target(), "/echo");
    EXPECT_EQ(next.Method(), c.nextVerb);
    EXPECT_EQ(next.body, c.keepsBody ? c.data : "");
    EXPECT_EQ(next.Header("Content-Length"),
              c.keepsBody ? std::to_string(c.data.size()) : std::string());
    // A POST or a PUT never goes out without its body.
    if (next.Method() == "POST" || next.Method() == "PUT") {
        EXPECT_EQ(next.body, c.data);
    }
}

const Text kForm = "k=v&x=1";

INSTANTIATE_TEST_SUITE_P(
    Statuses, WebRequestRedirectMethodTest,
    ::testing::Values(
        // 301 and 302 turn a POST into a GET; other methods stay as they are.
        MethodCase{301, kPost, kForm, "GET", false}, MethodCase{302, kPost, kForm, "GET", false},
        MethodCase{301, kPut, kForm, "PUT", true}, MethodCase{302, kPut, kForm, "PUT", true},
        MethodCase{302, kGet, kForm, "GET", true}, MethodCase{302, kHead, "", "HEAD", false},
        MethodCase{302, kGet, "", "GET", false},
        // 303 asks for a GET without a body, except after a HEAD.
        MethodCase{303, kPost, kForm, "GET", false}, MethodCase{303, kPut, kForm, "GET", false},
        MethodCase{303, kGet, kForm, "GET", false}, MethodCase{303, kHead, "", "HEAD", false},
        // 307 and 308 keep the method and the body.
        MethodCase{307, kPost, kForm, "POST", true}, MethodCase{308, kPost, kForm, "POST", true},
        MethodCase{307, kPut, kForm, "PUT", true}, MethodCase{308, kPut, kForm, "PUT", true},
        MethodCase{307, kPost, "", "POST", true}, MethodCase{308, kHead, "", "HEAD", false}),
    [](const auto& info) { return NameOf(info.param); });

// /1 and /2 redirect and set a cookie each; /3 answers and sets one more.
ScriptedReply ThreeHops(const ReceivedRequest& request) {
    if (request.Target() == "/1") {
        return HttpAnswer(302, "Found", {"Set-Cookie: s1=hop1; path=/", "Location: /2"}, "");
    }
    if (request.Target() == "/2") {
        return HttpAnswer(302, "Found", {"Location: /3", "Set-Cookie: s2=hop2"}, "");
    }
    return HttpAnswer(200, "OK", {"Set-Cookie: f=final", "X-Final: 1"}, "done");
}

TEST(WebRequestRedirectTest, CookiesSetOnEveryHopReachTheCaller) {
    ScriptedHttpServer server(ThreeHops);
    WebRequestCall call;
    call.url = server.Url("/1");
    call.cookies = "a=0";
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    EXPECT_EQ(*call.cookies, "s1=hop1; s2=hop2; f=final; a=0");
    EXPECT_EQ(call.newCookies, "s1=hop1;s2=hop2;f=final");
    // The response headers stay the final answer's.
    EXPECT_EQ(call.responseHeaders.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_THAT(call.responseHeaders, ::testing::Not(::testing::HasSubstr("hop")));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Header("Cookie"), "a=0");
    EXPECT_EQ(requests[1].Header("Cookie"), "s1=hop1; a=0");
    // The hops' cookies come in the order the cookie engine gives them.
    EXPECT_EQ(requests[2].Header("Cookie"), "s2=hop2; s1=hop1; a=0");
    for (const ReceivedRequest& request : requests) {
        EXPECT_EQ(request.HeaderCount("Cookie"), 1) << request.Target();
    }
}

// A hop's cookie replaces the caller's of the same name, and a later hop's
// replaces an earlier one's.
TEST(WebRequestRedirectTest, AHopsCookieReplacesOneOfTheSameName) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        if (request.Target() == "/1") {
            return HttpAnswer(302, "Found", {"Set-Cookie: a=fromhop", "Location: /2"}, "");
        }
        if (request.Target() == "/2") {
            return HttpAnswer(302, "Found", {"Set-Cookie: a=again", "Location: /3"}, "");
        }
        return HttpAnswer(200, "OK", {}, "done");
    });
    WebRequestCall call;
    call.url = server.Url("/1");
    call.cookies = "a=1; b=2";
    call.Run();

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].HeaderCount("Cookie"), 1);
    EXPECT_EQ(requests[1].Header("Cookie"), "a=fromhop; b=2");
    EXPECT_EQ(requests[2].HeaderCount("Cookie"), 1);
    EXPECT_EQ(requests[2].Header("Cookie"), "a=again; b=2");
    EXPECT_EQ(*call.cookies, "a=again; b=2");
    EXPECT_EQ(call.newCookies, "a=again");
}

// Another host (here another port of the loopback address) receives neither
// the caller's credentials nor its cookies, nor header lines of its own that
// carry them.
TEST(WebRequestRedirectTest, NothingPrivateGoesToAnotherHost) {
    ScriptedHttpServer elsewhere(
        [](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, "elsewhere"); });
    const std::string target = elsewhere.Url("/there");
    ScriptedHttpServer server([&target](const ReceivedRequest& request) {
        if (request.Target() == "/same") {
            return HttpAnswer(302, "Found", {"Location: /away", "Set-Cookie: hop=1"}, "");
        }
        return HttpAnswer(302, "Found", {"Location: " + target}, "");
    });
    WebRequestCall call;
    call.url = server.Url("/same");
    call.cookies = "a=1";
    call.serverUser = "user";
    call.serverPassword = "pass";
    call.extraHeaders = "Authorization: Bearer own\r\nX-Keep: 1";
    call.Run();

    EXPECT_EQ(call.result, "elsewhere");
    const auto here = server.Requests();
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(here[1].Header("Cookie"), "hop=1; a=1");
    EXPECT_EQ(here[1].HeaderCount("Authorization"), 1);
    const auto there = elsewhere.Requests();
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there[0].HeaderCount("Authorization"), 0);
    EXPECT_EQ(there[0].Header("X-Keep"), "1");
    // Cookies do not tell ports apart: the hop's cookie goes on, the
    // caller's does not.
    EXPECT_EQ(there[0].Header("Cookie"), "hop=1");
}

TEST(WebRequestRedirectTest, ResolvesRelativeAndProtocolRelativeLocations) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        const std::string host = request.Header("Host");
        if (request.Target() == "/a/b/start") {
            return HttpAnswer(302, "Found", {"Location: next?x=1#frag"}, "");
        }
        if (request.Target() == "/a/b/next?x=1") {
            return HttpAnswer(301, "Moved", {"Location: //" + host + "/end"}, "");
        }
        return HttpAnswer(200, "OK", {}, request.Target());
    });
    WebRequestCall call;
    call.url = server.Url("/a/b/start");
    call.Run();
    EXPECT_EQ(call.statusText, "200 OK");
    EXPECT_EQ(call.result, "/end");
}

// Of two Location lines the first is followed, spaced as it may be.
TEST(WebRequestRedirectTest, FollowsTheFirstLocation) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        if (request.Target() == "/start") {
            return HttpAnswer(302, "Found", {"location:/first", "Location: /second"}, "");
        }
        return HttpAnswer(200, "OK", {}, request.Target());
    });
    WebRequestCall call;
    call.url = server.Url("/start");
    call.Run();
    EXPECT_EQ(call.result, "/first");
}

// A redirect to an address that is not http or https is not followed: the
// redirect itself is the answer.
TEST(WebRequestRedirectTest, OnlyWebAddressesAreFollowed) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        return HttpAnswer(302, "Found", {"Location: ftp://127.0.0.1/file"}, "moved");
    });
    WebRequestCall call;
    call.url = server.Url("/start");
    call.Run();
    EXPECT_EQ(call.statusText, "302 Found");
    EXPECT_EQ(call.location, "ftp://127.0.0.1/file");
    EXPECT_EQ(call.result, "moved");
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace mvaddr::testing
