// Addresses as browsers send them, worked out without a server.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "net/WebAddress.h"

namespace mvaddr {
namespace {

// One EncodeAddress case: the text as written, the text expected on the wire, and a name for the
// instantiated test.
struct EncodeCase {
    const char* name;
    std::string written;
    std::string sent;
};

// gtest finds this PrintTo by argument lookup, so a failure shows the case name instead of the
// struct's bytes.
void PrintTo(const EncodeCase& c, std::ostream* out) {
    *out << c.name;
}

class EncodeAddressTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeAddressTest, EncodesAsBrowsersDo) {
    EXPECT_EQ(EncodeAddress(GetParam().written), GetParam().sent);
}

// Each case name becomes its test name, so names must stay unique and hold only letters and
// digits. Path and query are encoded differently: backtick and braces only in the path, the
// apostrophe only in the query. The authority and a scheme without one stay as written.
INSTANTIATE_TEST_SUITE_P(
    Addresses, EncodeAddressTest,
    ::testing::Values(
        EncodeCase{"Plain", "http://h/p?a=1", "http://h/p?a=1"},
        EncodeCase{"BlanksInPathAndQuery", "http://h/a b?x=1 2", "http://h/a%20b?x=1%202"},
        EncodeCase{"Utf8InPathAndQuery", "http://h/\xE4\xB8\xAD?q=\xE4\xB8\xAD",
                   "http://h/%E4%B8%AD?q=%E4%B8%AD"},
        EncodeCase{"FragmentCut", "http://h/p?a=1#x y/z", "http://h/p?a=1"},
        EncodeCase{"HashInQueryEndsIt", "/p?a=#b", "/p?a="},
        EncodeCase{"EscapesStay", "/a%20b%zz%", "/a%20b%zz%"},
        EncodeCase{"PathOnlyCharacters", "/`{}|^?`{}|^", "/%60%7B%7D|^?`{}|^"},
        EncodeCase{"QuotesAnglesAndApostrophe", "/\"<>'?\"<>'", "/%22%3C%3E'?%22%3C%3E%27"},
        EncodeCase{"ControlBytes",
                   "/a\x01\x7F?b\x1F"
                   "c",
                   "/a%01%7F?b%1Fc"},
        EncodeCase{"BackslashInPathOnly", "http://h\\a\\b?c=\\", "http://h/a/b?c=\\"},
        EncodeCase{"TabsAndLineBreaksDropped", "ht\ttp://h/a\r\nb", "http://h/ab"},
        EncodeCase{"OuterBlanksTrimmed", " \x01 http://h/a \x02 ", "http://h/a"},
        EncodeCase{"AuthorityUntouched", "http://us er@h:80/a b", "http://us er@h:80/a%20b"},
        EncodeCase{"RelativeReference", "t with space", "t%20with%20space"},
        EncodeCase{"SchemeWithoutAuthority", "tencent://x y", "tencent://x y"},
        EncodeCase{"FragmentAlone", "#frag", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The URL must keep dot segments as written while the scheme and host are lowercased, the user
// info and fragment dropped, and a bare host given a root path. Other schemes, plain words, an
// empty host or a host holding a blank give nullopt.
TEST(WebAddressTest, KeepsOnlyHttpAndHttpsWithoutCredentials) {
    EXPECT_EQ(WebAddressOf("HTTP://User:Pw@A.Test:8080/x/../y?q#f"), "http://a.test:8080/x/../y?q");
    EXPECT_EQ(WebAddressOf("https://h"), "https://h/");
    EXPECT_EQ(WebAddressOf("http://[::1]:8080/a b"), "http://[::1]:8080/a%20b");
    EXPECT_EQ(WebAddressOf("ftp://h/"), std::nullopt);
    EXPECT_EQ(WebAddressOf("just words"), std::nullopt);
    EXPECT_EQ(WebAddressOf("http://"), std::nullopt);
    EXPECT_EQ(WebAddressOf("http://h b/"), std::nullopt);
}

// Hosts outside ASCII as browsers send them: mapped and in punycode; a
// name that has no such form is no address.
TEST(WebAddressTest, HostsOutsideAsciiGoOutInTheirAsciiForm) {
    EXPECT_EQ(WebAddressOf("http://\xE4\xB8\xAD\xE6\x96\x87.test/p"), "http://xn--fiq228c.test/p");
    EXPECT_EQ(WebAddressOf("https://\xC3\x84"
                           "B.Test:8443/"),
              "https://xn--b-zfa.test:8443/");
    EXPECT_EQ(WebAddressOf("http://\xEF\xBC\xA1.test/"), "http://a.test/");  // full-width A
    // A scheme-relative Location takes the base's scheme and gets the same host mapping.
    EXPECT_EQ(ResolveLocation("http://a.test/", "//\xC3\xA4.test/x"), "http://xn--4ca.test/x");
    EXPECT_EQ(WebAddressOf("http://\xFF\xFE.test/"), std::nullopt);
}

// A relative path drops the base's query, a query-only reference replaces it, and a fragment-only
// reference gives back the base unchanged.
TEST(WebAddressTest, ResolvesALocationWithoutEitherFragment) {
    const std::string base = "http://a.test/dir/page?x=1";
    EXPECT_EQ(ResolveLocation(base, "next"), "http://a.test/dir/next");
    EXPECT_EQ(ResolveLocation(base, "?q=1"), "http://a.test/dir/page?q=1");
    EXPECT_EQ(ResolveLocation(base, "#f"), base);
    EXPECT_EQ(ResolveLocation(base, "/t with space"), "http://a.test/t%20with%20space");
    EXPECT_EQ(ResolveLocation(base, "https://u:p@b.test/"), "https://b.test/");
    EXPECT_EQ(ResolveLocation(base, "ftp://b.test/"), std::nullopt);
}

// OriginOf writes the port even when it is the scheme's default, as 80 for http, while HostOf
// drops it.
TEST(WebAddressTest, OriginAndHost) {
    EXPECT_EQ(OriginOf("http://a.test/x"), "http://a.test:80");
    EXPECT_EQ(OriginOf("https://a.test:8443/x"), "https://a.test:8443");
    EXPECT_EQ(HostOf("http://a.test:81/x"), "a.test");
}

}  // namespace
}  // namespace mvaddr
