#include <gtest/gtest.h>

#include "net/ResponseHeaders.h"
#include "sys/PendingMessages.h"

namespace mvaddr {
namespace {

TEST(ResponseHeadersTest, ReadsStatusCookiesAndLocation) {
    const ResponseHeaders facts = ParseResponseHeaders(
        "HTTP/1.1 302 Found\r\n"
        "set-cookie: a=1; path=/\r\n"
        "Set-Cookie: b=2\r\n"
        "SET-COOKIE:c=3;HttpOnly\r\n"
        "Location: /first\r\n"
        "location: /next\r\n"
        "\r\n");
    EXPECT_EQ(facts.statusText, "302 Found");
    EXPECT_EQ(facts.setCookies, "a=1; b=2; c=3");
    EXPECT_TRUE(facts.hasLocation);
    EXPECT_EQ(facts.location, "/next");
    EXPECT_EQ(facts.headers,
              "HTTP/1.1 302 Found\r\n"
              "Set-Cookie: a=1; path=/\r\n"
              "Set-Cookie: b=2\r\n"
              "Set-Cookie:c=3;HttpOnly\r\n"
              "Location: /first\r\n"
              "location: /next\r\n"
              "\r\n");
}

// A redirect follows the first Location header that has a value, however
// its name is spaced; the location handed out is the last "Location: " line.
TEST(ResponseHeadersTest, ARedirectFollowsTheFirstLocationWithAValue) {
    const ResponseHeaders facts = ParseResponseHeaders(
        "HTTP/1.1 302 Found\r\nLocation:\r\nlocation:/first \r\nLocation: /second\r\n\r\n");
    EXPECT_EQ(facts.statusCode, 302);
    EXPECT_EQ(facts.redirectLocation, "/first");
    EXPECT_EQ(facts.location, "/second");
    EXPECT_EQ(ParseResponseHeaders("HTTP/1.1 302 Found\r\n\r\n").redirectLocation, std::nullopt);
}

TEST(ResponseHeadersTest, EdgesOfStatusAndLocation) {
    const ResponseHeaders none = ParseResponseHeaders("HTTP/1.1 404 Not Found\r\n\r\n");
    EXPECT_EQ(none.statusText, "404 Not Found");
    EXPECT_EQ(none.setCookies, "");
    EXPECT_FALSE(none.hasLocation);

    const ResponseHeaders empty = ParseResponseHeaders("HTTP/1.1 301 M\r\nLocation: \r\n\r\n");
    EXPECT_TRUE(empty.hasLocation);
    EXPECT_EQ(empty.location, "");

    // "Locations: x" does not begin with "Location: ".
    EXPECT_FALSE(ParseResponseHeaders("HTTP/1.1 200 OK\r\nLocations: x\r\n\r\n").hasLocation);
    // No CR LF from the tenth character on; the headers come back as they are.
    const ResponseHeaders cut = ParseResponseHeaders("HTTP/1.1 200 OK");
    EXPECT_EQ(cut.statusText, "");
    EXPECT_EQ(cut.headers, "HTTP/1.1 200 OK");
}

// Only a line whose header name is Set-Cookie sets a cookie; values, and the
// names of other headers, are handed out as the server sent them.
TEST(ResponseHeadersTest, OnlySetCookieHeadersAreCookieLines) {
    const Text raw =
        "HTTP/1.1 302 Found\r\n"
        "Cache-Control: no-cache=\"set-cookie\"\r\n"
        "Location: /docs/set-cookie/Next\r\n"
        "X-Set-Cookie: x=1\r\n"
        "Link: </set-cookie>; rel=next\r\n"
        "Set-Cookie: a=Set-Cookie:b\r\n"
        "set-cookie: c=set-cookie; path=/set-cookie\r\n"
        "\r\n";
    const ResponseHeaders facts = ParseResponseHeaders(raw);
    EXPECT_EQ(facts.setCookies, "a=Set-Cookie:b; c=set-cookie");
    EXPECT_EQ(facts.location, "/docs/set-cookie/Next");
    // Only the name of the last line is written Set-Cookie.
    EXPECT_EQ(facts.headers,
              "HTTP/1.1 302 Found\r\n"
              "Cache-Control: no-cache=\"set-cookie\"\r\n"
              "Location: /docs/set-cookie/Next\r\n"
              "X-Set-Cookie: x=1\r\n"
              "Link: </set-cookie>; rel=next\r\n"
              "Set-Cookie: a=Set-Cookie:b\r\n"
              "Set-Cookie: c=set-cookie; path=/set-cookie\r\n"
              "\r\n");
}

// A cookie holding a CR or LF could never be sent again: it is dropped. A
// bare LF ends its line, so what stands before it is a cookie of its own.
TEST(ResponseHeadersTest, DropsCookiesHoldingALineBreak) {
    const ResponseHeaders facts = ParseResponseHeaders(
        "HTTP/1.1 200 OK\r\n"
        "Set-Cookie: a=1\rHost: evil.example; path=/\r\n"
        "Set-Cookie: b=2\nX: y\r\n"
        "Set-Cookie: c=3\r\r\n"
        "Set-Cookie: d=4; path=/\rx\r\n"
        "Set-Cookie: e=5\r\n"
        "\r\n");
    EXPECT_EQ(facts.setCookies, "b=2; d=4; e=5");
}

// Lines end at CR LF or a bare LF whatever bytes stand before them; the
// delimiters are found as bytes; a line that begins with a blank or a tab
// continues the header before it.
TEST(ResponseHeadersTest, ReadsTheBlockAsBytes) {
    const struct {
        Text raw;
        Text statusText;
        Text setCookies;
        Text location;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nX-T: \xE4\xB8\xAD\r\nSet-Cookie: sid=1\r\n\r\n", "200 OK", "sid=1",
         ""},
        {"HTTP/1.1 200 Gr\xFC\r\nLocation: /d\r\n\r\n", "200 Gr\xFC", "", "/d"},
        {"HTTP/1.1 200 OK\nSet-Cookie: a=\xE4; Path=/\nSet-Cookie: u=\xE4\xB8\xAD\n\n", "200 OK",
         "a=\xE4; u=\xE4\xB8\xAD", ""},
        {"HTTP/1.1 200 OK\r\nSet-Cookie:\r\n a=1; path=/\r\nSet-Cookie: b=2\r\n\r\n", "200 OK",
         "a=1; b=2", ""},
        {"HTTP/1.1 302 Found\r\nLocation: /a\r\n\t b\r\n\r\n", "302 Found", "", "/a b"},
        // The status line is never continued.
        {"HTTP/1.1 200 OK\r\n Set-Cookie: x=1\r\n\r\n", "200 OK", "", ""},
    };
    for (const auto& c : cases) {
        const ResponseHeaders facts = ParseResponseHeaders(c.raw);
        EXPECT_EQ(facts.statusText, c.statusText) << c.raw;
        EXPECT_EQ(facts.setCookies, c.setCookies) << c.raw;
        EXPECT_EQ(facts.location, c.location) << c.raw;
        EXPECT_EQ(facts.headers.size(), c.raw.size()) << c.raw;
    }
}

TEST(ResponseHeadersTest, GivesTheEventLoopOneTurnPerLine) {
    int turns = 0;
    SetPendingMessageHook([&turns] { ++turns; });
    // Status line, two headers and the empty line that ends the block.
    TurnEventLoopPerHeaderLine("HTTP/1.1 200 OK\r\nA: 1\r\nB: 2\r\n\r\n");
    SetPendingMessageHook({});
    EXPECT_EQ(turns, 4);
}

}  // namespace
}  // namespace mvaddr
