#include <gtest/gtest.h>

#include "net/ResponseHeaders.h"
#include "sys/PendingMessages.h"

namespace mvaddr {
namespace {

TEST(ResponseHeadersTest, ReadsStatusCookiesAndLocation) {
    const ResponseHeaders facts = ReadResponseHeaders(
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

TEST(ResponseHeadersTest, EdgesOfStatusAndLocation) {
    const ResponseHeaders none = ReadResponseHeaders("HTTP/1.1 404 Not Found\r\n\r\n");
    EXPECT_EQ(none.statusText, "404 Not Found");
    EXPECT_EQ(none.setCookies, "");
    EXPECT_FALSE(none.hasLocation);

    const ResponseHeaders empty = ReadResponseHeaders("HTTP/1.1 301 M\r\nLocation: \r\n\r\n");
    EXPECT_TRUE(empty.hasLocation);
    EXPECT_EQ(empty.location, "");

    // "Locations: x" does not begin with "Location: ".
    EXPECT_FALSE(ReadResponseHeaders("HTTP/1.1 200 OK\r\nLocations: x\r\n\r\n").hasLocation);
    // No CR LF from the tenth character on.
    EXPECT_EQ(ReadResponseHeaders("HTTP/1.1 200 OK").statusText, "");
}

TEST(ResponseHeadersTest, GivesTheEventLoopOneTurnPerLine) {
    int turns = 0;
    SetPendingMessageHook([&turns] { ++turns; });
    // Status line, two headers and the empty line that ends the block.
    ReadResponseHeaders("HTTP/1.1 200 OK\r\nA: 1\r\nB: 2\r\n\r\n");
    SetPendingMessageHook({});
    EXPECT_EQ(turns, 4);
}

}  // namespace
}  // namespace mvaddr
