#pragma once

#include <optional>

#include "net/WebRequest.h"

namespace mvaddr::testing {

// WebRequest's numbered error texts, in code page 936.
inline constexpr char kBadAddress[] =  // 701 解析URL地址失败!
    "701 \xBD\xE2\xCE\xF6URL\xB5\xD8\xD6\xB7\xCA\xA7\xB0\xDC!";
inline constexpr char kHeadersRefused[] =  // 710 设置协议头失败!
    "710 \xC9\xE8\xD6\xC3\xD0\xAD\xD2\xE9\xCD\xB7\xCA\xA7\xB0\xDC!";
inline constexpr char kSendFailed[] =  // 711 发送请求失败!
    "711 \xB7\xA2\xCB\xCD\xC7\xEB\xC7\xF3\xCA\xA7\xB0\xDC!";
inline constexpr char kNoResponse[] =  // 712 服务器未响应!
    "712 \xB7\xFE\xCE\xF1\xC6\xF7\xCE\xB4\xCF\xEC\xD3\xA6!";
inline constexpr char kReadFailed[] =  // 713 读取数据失败!
    "713 \xB6\xC1\xC8\xA1\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC!";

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
