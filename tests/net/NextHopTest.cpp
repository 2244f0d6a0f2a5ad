// The request after an answer, worked out without a server.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "net/NextHop.h"

namespace mvaddr {
namespace {

// The base for every relative Location. It has a directory, a query and no fragment, so each
// resolution rule shows in the expected address.
constexpr char kAt[] = "http://a.test/dir/page?old=1";

// Builds the starting request with one harmless extra line; the table uses it as both the first
// request and the current one.
Request FirstRequest(Method method, const Text& body) {
    Request first;
    first.method = method;
    first.address = kAt;
    first.body = body;
    first.headerBlock = "X-Keep: 1\r\n";
    return first;
}

// One answer to the first request: status and optional Location go in, and out comes either no
// next request or its address, method and body.
struct HopCase {
    const char* name;
    Method method;
    Text body;
    long status;
    std::optional<Text> location;
    // Expected: nothing when the answer is the final one.
    std::optional<std::string> address;
    Method nextMethod;
    Text nextBody;
};

void PrintTo(const HopCase& c, std::ostream* out) {
    *out << c.name;
}

class NextHopTest : public ::testing::TestWithParam<HopCase> {};

TEST_P(NextHopTest, GivesTheNextRequestOrNone) {
    const HopCase& c = GetParam();
    const Request first = FirstRequest(c.method, c.body);
    // NextHop takes the first request, the request just sent and the answer; passing first twice
    // means a single hop from the start.
    const std::optional<Request> next = NextHop(first, first, Answer{c.status, c.location});
    // Checked first, so the dereferences below run only when a next request was both expected and
    // produced.
    ASSERT_EQ(next.has_value(), c.address.has_value());
    if (next) {
        EXPECT_EQ(next->address, *c.address);
        EXPECT_EQ(next->method, c.nextMethod);
        EXPECT_EQ(next->body, c.nextBody);
    }
}

// A form body, used to see which redirects keep the body and which drop it.
const Text kForm = "k=v";

INSTANTIATE_TEST_SUITE_P(
    Answers, NextHopTest,
    ::testing::Values(
        HopCase{"Ok", Method::Get, "", 200, Text("/x"), std::nullopt, Method::Get, ""},
        HopCase{"MultipleChoices", Method::Get, "", 300, Text("/x"), std::nullopt, Method::Get, ""},
        HopCase{"NotModified", Method::Get, "", 304, Text("/x"), std::nullopt, Method::Get, ""},
        HopCase{"NoLocation", Method::Get, "", 302, std::nullopt, std::nullopt, Method::Get, ""},
        HopCase{"OtherScheme", Method::Get, "", 302, Text("tencent://x"), std::nullopt, Method::Get,
                ""},
        // As libcurl reads it: an empty Location leads nowhere.
        HopCase{"EmptyLocation", Method::Get, "", 302, Text(" "), std::nullopt, Method::Get, ""},
        HopCase{"RelativePath", Method::Get, "", 302, Text("next"), "http://a.test/dir/next",
                Method::Get, ""},
        HopCase{"QueryOnly", Method::Get, "", 302, Text("?q=1"), "http://a.test/dir/page?q=1",
                Method::Get, ""},
        HopCase{"FragmentOnly", Method::Get, "", 302, Text("#f"), "http://a.test/dir/page?old=1",
                Method::Get, ""},
        HopCase{"DotSegments", Method::Get, "", 302, Text("../up/./x"), "http://a.test/up/x",
                Method::Get, ""},
        HopCase{"OtherHostWithBlanks", Method::Get, "", 301, Text("http://B.test/t x?q=a b#f"),
                "http://b.test/t%20x?q=a%20b", Method::Get, ""},
        HopCase{"ProtocolRelative", Method::Get, "", 302, Text("//c.test/p"), "http://c.test/p",
                Method::Get, ""},
        // Browsers read a backslash in an http address as a slash.
        HopCase{"BackslashesAsSlashes", Method::Get, "", 302, Text("\\\\c.test\\p"),
                "http://c.test/p", Method::Get, ""},
        HopCase{"Post301", Method::Post, kForm, 301, Text("/n"), "http://a.test/n", Method::Get,
                ""},
        HopCase{"Post302", Method::Post, kForm, 302, Text("/n"), "http://a.test/n", Method::Get,
                ""},
        HopCase{"Post303", Method::Post, kForm, 303, Text("/n"), "http://a.test/n", Method::Get,
                ""},
        HopCase{"Put302", Method::Put, kForm, 302, Text("/n"), "http://a.test/n", Method::Put,
                kForm},
        HopCase{"Put303", Method::Put, kForm, 303, Text("/n"), "http://a.test/n", Method::Get, ""},
        HopCase{"GetWithBody302", Method::Get, kForm, 302, Text("/n"), "http://a.test/n",
                Method::Get, kForm},
        HopCase{"Head303", Method::Head, "", 303, Text("/n"), "http://a.test/n", Method::Head, ""},
        HopCase{"Post307", Method::Post, kForm, 307, Text("/n"), "http://a.test/n", Method::Post,
                kForm},
        HopCase{"Put308", Method::Put, kForm, 308, Text("/n"), "http://a.test/n", Method::Put,
                kForm}),
    [](const auto& info) { return std::string(info.param.name); });

// What speaks for the caller goes to the first scheme, host and port only,
// and comes back with a redirect to it.
TEST(NextHopTest, PrivateLinesAndCredentialsStayWithTheFirstOrigin) {
    // Authorization, Cookie and Host are the private lines here; X-Keep is not one and survives
    // every hop.
    Request first = FirstRequest(Method::Get, "");
    first.headerBlock =
        "Authorization: Bearer t\r\nCookie: c=1\r\nHost: api.a.test\r\nX-Keep: 1\r\n";
    first.server = {"user", "pass"};

    // https is another scheme, so this hop leaves the first origin and loses the private lines and
    // the server credentials.
    const std::optional<Request> away =
        NextHop(first, first, Answer{302, Text("https://a.test/secure")});
    ASSERT_TRUE(away);
    EXPECT_EQ(away->headerBlock, "X-Keep: 1\r\n");
    EXPECT_FALSE(away->server.Given());

    const std::optional<Request> back = NextHop(first, *away, Answer{302, Text("http://a.test/")});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->headerBlock, first.headerBlock);
    EXPECT_TRUE(back->server.Given());
}

// Once a redirect drops the body, the caller's lines that describe it go too,
// and stay gone after a 307 that keeps what is left.
TEST(NextHopTest, ADroppedBodyTakesItsLinesAlong) {
    // Content-Length and Transfer-Encoding describe the body; Content-Type stays even after the
    // body is dropped.
    Request first = FirstRequest(Method::Post, kForm);
    first.headerBlock = "Content-Length: 3\r\nTransfer-Encoding: chunked\r\nContent-Type: t\r\n";

    const std::optional<Request> get = NextHop(first, first, Answer{302, Text("/get")});
    ASSERT_TRUE(get);
    EXPECT_EQ(get->headerBlock, "Content-Type: t\r\n");
    // A 307 keeps the current method and body, which after the 302 are GET and empty, and it does
    // not bring the dropped lines back from first.
    const std::optional<Request> kept = NextHop(first, *get, Answer{307, Text("/kept")});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->method, Method::Get);
    EXPECT_EQ(kept->body, "");
    EXPECT_EQ(kept->headerBlock, "Content-Type: t\r\n");

    // Straight from first, a 307 keeps the POST body, so all three lines stay.
    const std::optional<Request> put = NextHop(first, first, Answer{307, Text("/put")});
    ASSERT_TRUE(put);
    EXPECT_EQ(put->headerBlock, first.headerBlock);
}

}  // namespace
}  // namespace mvaddr
