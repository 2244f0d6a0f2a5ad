/*
 * Checks ProxyAddressOf, which adds port 80 to a plain or http proxy address that has no port and
 * leaves other addresses as given. The cases cover a bare host, an empty port after the colon,
 * bracketed IPv6, credentials before the host, an http scheme in either case with a trailing
 * slash, and schemes whose port stays unset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/ProxyAddress.h"

namespace mvaddr::testing {
namespace {

TEST(ProxyAddressTest, AProxyWithoutAPortGetsPort80) {
    struct Case {
        std::string proxy;
        std::string reached;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"127.0.0.1", "127.0.0.1:80"},
        {"127.0.0.1:", "127.0.0.1:80"},
        {"127.0.0.1:3128", "127.0.0.1:3128"},
        {"127.0.0.1:80", "127.0.0.1:80"},
        {"proxy.example", "proxy.example:80"},
        {"[::1]", "[::1]:80"},
        {"[::1]:8080", "[::1]:8080"},
        {"user:secret@127.0.0.1", "user:secret@127.0.0.1:80"},
        {"user:secret@127.0.0.1:8080", "user:secret@127.0.0.1:8080"},
        {"http://127.0.0.1", "http://127.0.0.1:80"},
        {"HTTP://127.0.0.1/", "HTTP://127.0.0.1:80/"},
        {"http://127.0.0.1:3128", "http://127.0.0.1:3128"},
        // Other kinds of proxy keep libcurl's port for their kind.
        {"socks5://127.0.0.1", "socks5://127.0.0.1"},
        {"https://127.0.0.1", "https://127.0.0.1"},
    };
    // Each failure is labelled with its proxy text, so the failing row shows.
    for (const Case& c : cases) {
        EXPECT_EQ(ProxyAddressOf(c.proxy), c.reached) << c.proxy;
    }
}

}  // namespace
}  // namespace mvaddr::testing
