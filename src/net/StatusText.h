#pragma once

#include "text/Text.h"

namespace mvaddr {

// What WebRequest's status text can hold: "200 OK" and the like once an
// answer arrived, or the numbered error text of the step that failed. The
// error texts, in code page 936:
inline constexpr char kNoHttpService[] =  // 700 当前系统不支持WinHttp服务!
    "700 \xB5\xB1\xC7\xB0\xCF\xB5\xCD\xB3\xB2\xBB\xD6\xA7\xB3\xD6WinHttp\xB7\xFE\xCE\xF1!";
inline constexpr char kBadAddress[] =  // 701 解析URL地址失败!
    "701 \xBD\xE2\xCE\xF6URL\xB5\xD8\xD6\xB7\xCA\xA7\xB0\xDC!";
inline constexpr char kNoSession[] =  // 702 创建WinHttp会话失败!
    "702 \xB4\xB4\xBD\xA8WinHttp\xBB\xE1\xBB\xB0\xCA\xA7\xB0\xDC!";
inline constexpr char kNoConnection[] =  // 703 创建WinHttp连接失败!
    "703 \xB4\xB4\xBD\xA8WinHttp\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC!";
inline constexpr char kNoRequest[] =  // 704 创建WinHttp请求失败!
    "704 \xB4\xB4\xBD\xA8WinHttp\xC7\xEB\xC7\xF3\xCA\xA7\xB0\xDC!";
inline constexpr char kTimeoutsRefused[] =  // 705 设置超时时间失败!
    "705 \xC9\xE8\xD6\xC3\xB3\xAC\xCA\xB1\xCA\xB1\xBC\xE4\xCA\xA7\xB0\xDC!";
inline constexpr char kServerCredentialsRefused[] =  // 706 设置服务器凭证失败!
    "706 \xC9\xE8\xD6\xC3\xB7\xFE\xCE\xF1\xC6\xF7\xC6\xBE\xD6\xA4\xCA\xA7\xB0\xDC!";
inline constexpr char kProxyCredentialsRefused[] =  // 707 设置代理凭证失败!
    "707 \xC9\xE8\xD6\xC3\xB4\xFA\xC0\xED\xC6\xBE\xD6\xA4\xCA\xA7\xB0\xDC!";
inline constexpr char kCookiesRefused[] =  // 708 禁止自动设置Cookies失败!
    "708 \xBD\xFB\xD6\xB9\xD7\xD4\xB6\xAF\xC9\xE8\xD6\xC3"
    "Cookies\xCA\xA7\xB0\xDC!";
inline constexpr char kRedirectsRefused[] =  // 709 重定向设置失败!
    "709 \xD6\xD8\xB6\xA8\xCF\xF2\xC9\xE8\xD6\xC3\xCA\xA7\xB0\xDC!";
inline constexpr char kHeadersRefused[] =  // 710 设置协议头失败!
    "710 \xC9\xE8\xD6\xC3\xD0\xAD\xD2\xE9\xCD\xB7\xCA\xA7\xB0\xDC!";
inline constexpr char kSendFailed[] =  // 711 发送请求失败!
    "711 \xB7\xA2\xCB\xCD\xC7\xEB\xC7\xF3\xCA\xA7\xB0\xDC!";
inline constexpr char kNoResponse[] =  // 712 服务器未响应!
    "712 \xB7\xFE\xCE\xF1\xC6\xF7\xCE\xB4\xCF\xEC\xD3\xA6!";
inline constexpr char kReadFailed[] =  // 713 读取数据失败!
    "713 \xB6\xC1\xC8\xA1\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC!";

// Whether a status text tells of an answered request: a final HTTP status
// 200 to 299 ("200 OK", "204 No Content", "299"). The error texts above,
// every other status and "" do not.
inline bool IsSuccessStatus(const Text& statusText) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    return statusText.size() >= 3 && statusText[0] == '2' && isDigit(statusText[1]) &&
           isDigit(statusText[2]) && (statusText.size() == 3 || statusText[3] == ' ');
}

}  // namespace mvaddr
