// Reading the Set-Cookie values of answers for what a call hands out, without
// a server.
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>

#include "net/SetCookie.h"
#include "net/SetCookieLog.h"

namespace mvaddr {
namespace {

// 2026-12-14 00:00:00 UTC
constexpr std::time_t kNow = 1797206400;

struct ExpiryCase {
    const char* name;
    Text value;
    Text cookie;
    bool expires;
};

void PrintTo(const ExpiryCase& c, std::ostream* out) {
    *out << c.name;
}

class SetCookieTest : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(SetCookieTest, ReadsTheCookieAndWhetherItExpiresAtOnce) {
    EXPECT_EQ(CookieOfSetCookie(GetParam().value), GetParam().cookie);
    EXPECT_EQ(ExpiresAtOnce(GetParam().value, kNow), GetParam().expires);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetCookieTest,
    ::testing::Values(
        ExpiryCase{"NoAttributes", "a=1", "a=1", false},
        ExpiryCase{"BlanksAroundTheCookie", " a = 1 ;Path=/", "a = 1", false},
        ExpiryCase{"MaxAgeZero", "a=; Max-Age=0", "a=", true},
        ExpiryCase{"MaxAgeNegative", "a=1; max-age=-5", "a=1", true},
        ExpiryCase{"MaxAgeLater", "a=1; MAX-AGE=3600", "a=1", false},
        ExpiryCase{"MaxAgeNotANumberIsIgnored", "a=1; Max-Age=soon", "a=1", false},
        ExpiryCase{"LastValidMaxAgeCounts", "a=1; Max-Age=0; Max-Age=60; Max-Age=x", "a=1", false},
        ExpiryCase{"ExpiresInThePast", "a=1; Expires=Thu, 01 Jan 1970 00:00:00 GMT", "a=1", true},
        ExpiryCase{"ExpiresLater", "a=1; expires=Fri, 01 Jan 2100 00:00:00 GMT", "a=1", false},
        ExpiryCase{"ExpiresUnreadableIsIgnored", "a=1; Expires=whenever", "a=1", false},
        ExpiryCase{"MaxAgeBeatsExpires", "a=1; Max-Age=60; Expires=Thu, 01 Jan 1970 00:00:00 GMT",
                   "a=1", false},
        ExpiryCase{"ExpiresBeatenByAPastMaxAge",
                   "a=1; Expires=Fri, 01 Jan 2100 00:00:00 GMT; Max-Age=0", "a=1", true},
        ExpiryCase{"AttributeWithoutValue", "a=1; Max-Age; Secure", "a=1", false},
        ExpiryCase{"NameOnlyLikeAnAttribute", "a=1; X-Max-Age=0", "a=1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetCookieLogTest, KeepsCookiesPerHostAndName) {
    SetCookieLog log;
    log.Add("a.test", {"s=a1", "x=1", "x=2"}, kNow);
    log.Add("sso.test", {"s=sso"}, kNow);
    log.Add("a.test", {"s=a2", "gone=; Max-Age=0"}, kNow);
    // A later answer from one host replaces that host's cookie of the name;
    // another host's stays, and so do two of one name in a single answer.
    EXPECT_EQ(log.Cookies(), "x=1; x=2; s=sso; s=a2; gone=");
    EXPECT_EQ(log.CookiesToMerge(), "x=1; x=2; s=sso; s=a2; gone=deleted");
}

TEST(SetCookieLogTest, CallerCookiesLoseTheNamesTheHostSet) {
    SetCookieLog log;
    log.Add("a.test", {"s=new", "gone=; Max-Age=0"}, kNow);
    EXPECT_EQ(log.CallerCookiesFor("a.test", "s=old; q=a b; gone=1;lang=zh cn"),
              "q=a b;lang=zh cn");
    EXPECT_EQ(log.CallerCookiesFor("b.test", "s=old; q=a b"), "s=old; q=a b");
    EXPECT_EQ(log.CallerCookiesFor("a.test", "s=only"), "");
}

// One name reader for the list and the answers: a "=" that is the second
// byte of a two-byte character does not end the name.
TEST(SetCookieLogTest, ReadsNamesAsTheMergeDoes) {
    SetCookieLog log;
    log.Add("a.test", {"\x81=a=1"}, kNow);
    EXPECT_EQ(log.CallerCookiesFor("a.test", "\x81=a=0; \x81=b"), "\x81=b");
}

}  // namespace
}  // namespace mvaddr
