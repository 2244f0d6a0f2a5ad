/*
 * Checks that IsSuccessStatus accepts a status text only when its code is three digits starting
 * with 2, and that none of the client's own error texts counts as success, whatever its number.
 */
#include <gtest/gtest.h>

#include "net/StatusText.h"

namespace mvaddr {
namespace {

TEST(StatusTextTest, OnlyA2xxStatusTellsOfAnAnsweredRequest) {
    const struct {
        Text statusText;
        bool answered;
    } cases[] = {
        {"200 OK", true},
        {"204 No Content", true},
        {"299", true},
        {"404 Not Found", false},
        {"500 Internal Server Error", false},
        {"302 Found", false},
        {"", false},
        {"20 OK", false},
        {"2000 OK", false},
    };
    for (const auto& c : cases) {
        // The streamed text names the failing case, since the rows carry no name of their own.
        EXPECT_EQ(IsSuccessStatus(c.statusText), c.answered) << c.statusText;
    }
}

// No error text of the client reads as an answered request, a body cut short
// (713) included.
TEST(StatusTextTest, NoErrorTextIsASuccess) {
    for (const char* error :
         {kNoHttpService, kBadAddress, kNoSession, kNoConnection, kNoRequest, kTimeoutsRefused,
          kServerCredentialsRefused, kProxyCredentialsRefused, kCookiesRefused, kRedirectsRefused,
          kHeadersRefused, kSendFailed, kNoResponse, kReadFailed}) {
        EXPECT_FALSE(IsSuccessStatus(error)) << error;
    }
}

}  // namespace
}  // namespace mvaddr
