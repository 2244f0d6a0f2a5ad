#pragma once

#include <optional>

#include "net/StatusText.h"
#include "net/WebRequest.h"

namespace mvaddr::testing {

// WebRequest's arguments by name, so a test sets only what it is about. Every
// out-argument is passed, so the test sees what the call wrote.
struct WebRequestCall {
    Text url;
    int method = 0;
    Text data;
    std::optional<Text> cookies;  // nullopt: left out
    Text newCookies;
    Text extraHeaders;
    bool noRedirect = false;
    Text serverUser;
    Text serverPassword;
    Text proxy;
    Text proxyUser;
    Text proxyPassword;
    int timeoutSeconds = 0;

    Text responseHeaders;
    Text location;
    Text statusText;
    ByteSet bodyBytes;
    Text result;

    WebRequestCall& Run() {
        result =
            WebRequest(url, method, data, cookies ? &*cookies : nullptr, &newCookies, extraHeaders,
                       &responseHeaders, noRedirect, serverUser, serverPassword, proxy, proxyUser,
                       proxyPassword, timeoutSeconds, &location, &statusText, &bodyBytes);
        return *this;
    }
};

}  // namespace mvaddr::testing
