#include "net/WebRequest.h"

#include <algorithm>
#include <utility>

#include "net/CharsetStep.h"
#include "net/CookieMerge.h"
#include "net/CurlRequest.h"
#include "net/RequestHeaderBlock.h"
#include "net/ResponseHeaders.h"
#include "script/RegexObject.h"
#include "sys/PendingMessages.h"

namespace mvaddr {
namespace {

// The error texts, in code page 936.
constexpr char kNoHttpService[] =  // 700 当前系统不支持WinHttp服务!
    "700 \xB5\xB1\xC7\xB0\xCF\xB5\xCD\xB3\xB2\xBB\xD6\xA7\xB3\xD6WinHttp\xB7\xFE\xCE\xF1!";
constexpr char kBadAddress[] =  // 701 解析URL地址失败!
    "701 \xBD\xE2\xCE\xF6URL\xB5\xD8\xD6\xB7\xCA\xA7\xB0\xDC!";
constexpr char kNoSession[] =  // 702 创建WinHttp会话失败!
    "702 \xB4\xB4\xBD\xA8WinHttp\xBB\xE1\xBB\xB0\xCA\xA7\xB0\xDC!";
constexpr char kNoConnection[] =  // 703 创建WinHttp连接失败!
    "703 \xB4\xB4\xBD\xA8WinHttp\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC!";
constexpr char kNoRequest[] =  // 704 创建WinHttp请求失败!
    "704 \xB4\xB4\xBD\xA8WinHttp\xC7\xEB\xC7\xF3\xCA\xA7\xB0\xDC!";
constexpr char kTimeoutsRefused[] =  // 705 设置超时时间失败!
    "705 \xC9\xE8\xD6\xC3\xB3\xAC\xCA\xB1\xCA\xB1\xBC\xE4\xCA\xA7\xB0\xDC!";
constexpr char kServerCredentialsRefused[] =  // 706 设置服务器凭证失败!
    "706 \xC9\xE8\xD6\xC3\xB7\xFE\xCE\xF1\xC6\xF7\xC6\xBE\xD6\xA4\xCA\xA7\xB0\xDC!";
constexpr char kProxyCredentialsRefused[] =  // 707 设置代理凭证失败!
    "707 \xC9\xE8\xD6\xC3\xB4\xFA\xC0\xED\xC6\xBE\xD6\xA4\xCA\xA7\xB0\xDC!";
constexpr char kCookiesRefused[] =  // 708 禁止自动设置Cookies失败!
    "708 \xBD\xFB\xD6\xB9\xD7\xD4\xB6\xAF\xC9\xE8\xD6\xC3"
    "Cookies\xCA\xA7\xB0\xDC!";
constexpr char kRedirectsRefused[] =  // 709 重定向设置失败!
    "709 \xD6\xD8\xB6\xA8\xCF\xF2\xC9\xE8\xD6\xC3\xCA\xA7\xB0\xDC!";
constexpr char kHeadersRefused[] =  // 710 设置协议头失败!
    "710 \xC9\xE8\xD6\xC3\xD0\xAD\xD2\xE9\xCD\xB7\xCA\xA7\xB0\xDC!";
constexpr char kSendFailed[] =  // 711 发送请求失败!
    "711 \xB7\xA2\xCB\xCD\xC7\xEB\xC7\xF3\xCA\xA7\xB0\xDC!";
constexpr char kNoResponse[] =  // 712 服务器未响应!
    "712 \xB7\xFE\xCE\xF1\xC6\xF7\xCE\xB4\xCF\xEC\xD3\xA6!";
constexpr char kReadFailed[] =  // 713 读取数据失败!
    "713 \xB6\xC1\xC8\xA1\xCA\xFD\xBE\xDD\xCA\xA7\xB0\xDC!";

constexpr long long kDefaultTimeoutMs = 30000;

// Gives the calling thread's event loop one turn for every request step that
// succeeded, as the request returns. A request refused while being
// configured (credentials, cookies, redirects) returns without any.
class TurnsOnReturn {
  public:
    ~TurnsOnReturn() {
        for (int i = 0; i < count_; ++i) {
            ProcessPendingMessages();
        }
    }
    void Add() { ++count_; }
    void Drop() { count_ = 0; }

  private:
    int count_ = 0;
};

template <typename Value>
void Put(Value* out, const Value& value) {
    if (out != nullptr) {
        *out = value;
    }
}

// The body as a text: its bytes up to the first zero byte.
Text TextOfBody(const ByteSet& body) {
    return Text(body.begin(), std::find(body.begin(), body.end(), 0));
}

// WebRequest's in-arguments.
struct RequestSettings {
    const Text& url;
    int method;
    const Text& data;
    const Text* cookies;  // nullptr: left out
    const Text& extraHeaders;
    bool noRedirect;
    const Text& serverUser;
    const Text& serverPassword;
    const Text& proxy;
    const Text& proxyUser;
    const Text& proxyPassword;
    int timeoutSeconds;
};

bool Fail(Text* statusText, const char* text) {
    Put(statusText, Text(text));
    return false;
}

// The steps before sending. Returns false, with the failing step's text in
// `statusText`, when one of them fails.
bool PrepareRequest(CurlRequest& request, TurnsOnReturn& turns, const RequestSettings& s,
                    Text* statusText) {
    auto refuse = [&turns, statusText](const char* text) {
        turns.Drop();
        return Fail(statusText, text);
    };
    const long long timeoutMs =
        s.timeoutSeconds >= 1 ? s.timeoutSeconds * 1000LL : kDefaultTimeoutMs;
    if (!CurlRequest::GlobalInit()) {
        return Fail(statusText, kNoHttpService);
    }
    turns.Add();
    if (!request.SetAddress(s.url)) {
        return Fail(statusText, kBadAddress);
    }
    turns.Add();
    if (!request.OpenSession(s.proxy)) {
        return Fail(statusText, kNoSession);
    }
    turns.Add();
    if (!request.Connect()) {
        return Fail(statusText, kNoConnection);
    }
    turns.Add();
    if (!request.OpenRequest(s.method, s.data)) {
        return Fail(statusText, kNoRequest);
    }
    turns.Add();
    if (!request.SetTimeouts(timeoutMs, timeoutMs * kTotalTimeoutFactor)) {
        return Fail(statusText, kTimeoutsRefused);
    }
    turns.Add();
    if (!s.serverUser.empty() && !s.serverPassword.empty() &&
        !request.SetServerCredentials(s.serverUser, s.serverPassword)) {
        return refuse(kServerCredentialsRefused);
    }
    if (!s.proxyUser.empty() && !s.proxyPassword.empty() &&
        !request.SetProxyCredentials(s.proxyUser, s.proxyPassword)) {
        return refuse(kProxyCredentialsRefused);
    }
    if (s.cookies != nullptr && !request.EnableCookieEngine()) {
        return refuse(kCookiesRefused);
    }
    if (!request.SetFollowRedirects(!s.noRedirect)) {
        return refuse(kRedirectsRefused);
    }
    const Text block = BuildRequestHeaderBlock(s.extraHeaders, s.cookies ? *s.cookies : Text());
    if (!request.SetHeaders(block)) {
        return Fail(statusText, kHeadersRefused);
    }
    turns.Add();
    return true;
}

// Sends the request and receives the response. Returns false, with the
// failing step's text in `statusText`, when no response arrived; true means
// the final response's header block is there, and `bodyWhole` tells whether
// its body arrived whole (else `statusText` holds the read error).
bool TransferRequest(CurlRequest& request, TurnsOnReturn& turns, Text* statusText,
                     bool& bodyWhole) {
    const CurlRequest::Outcome outcome = request.Perform();
    if (outcome == CurlRequest::Outcome::SendFailed) {
        return Fail(statusText, kSendFailed);
    }
    turns.Add();
    if (outcome == CurlRequest::Outcome::NoResponse) {
        return Fail(statusText, kNoResponse);
    }
    turns.Add();
    bodyWhole = outcome != CurlRequest::Outcome::ReadFailed;
    if (!bodyWhole) {
        Put(statusText, Text(kReadFailed));
    }
    return true;
}

// Hands out what the response headers tell and folds the cookies the
// response set into the caller's list. The status text goes out only for a
// whole body: a body cut short keeps the read error, so the caller can tell
// the two apart.
void HandOutHeaders(const Text& rawHeaders, bool bodyWhole, Text* cookies, Text* newCookies,
                    Text* responseHeaders, Text* location, Text* statusText) {
    const ResponseHeaders facts = ReadResponseHeaders(rawHeaders);
    Put(responseHeaders, facts.headers);
    if (bodyWhole) {
        Put(statusText, facts.statusText);
    }
    if (facts.hasLocation) {
        Put(location, facts.location);
    }

    Text collected = newCookies != nullptr ? *newCookies : Text();
    if (!facts.setCookies.empty()) {
        // A caller's own entries stay separate from the appended ones.
        collected += collected.empty() ? facts.setCookies : "; " + facts.setCookies;
    }
    if (cookies != nullptr) {
        MergeCookies(*cookies, collected);
    }
    Put(newCookies, collected);
}

}  // namespace

Text WebRequest(const Text& url, int method, const Text& data, Text* cookies, Text* newCookies,
                const Text& extraHeaders, Text* responseHeaders, bool noRedirect,
                const Text& serverUser, const Text& serverPassword, const Text& proxy,
                const Text& proxyUser, const Text& proxyPassword, int timeoutSeconds,
                Text* location, Text* statusText, ByteSet* bodyBytes) {
    TurnsOnReturn turns;
    // Made on entry: it holds a share of the thread's script-runtime count
    // until the request returns.
    RegexObject charsetSearch;
    CurlRequest request(kMaxResponseBodyBytes);
    const RequestSettings settings{url,          method,     data,          cookies,
                                   extraHeaders, noRedirect, serverUser,    serverPassword,
                                   proxy,        proxyUser,  proxyPassword, timeoutSeconds};
    bool bodyWhole = false;
    if (!PrepareRequest(request, turns, settings, statusText) ||
        !TransferRequest(request, turns, statusText, bodyWhole)) {
        return {};
    }
    HandOutHeaders(request.RawHeaders(), bodyWhole, cookies, newCookies, responseHeaders, location,
                   statusText);

    // The body is moved, not copied, on its way out; the text is the one
    // copy a caller gets besides the bytes.
    ByteSet body = request.TakeBody();
    Text result = TextOfBody(body);
    if (bodyBytes != nullptr) {
        *bodyBytes = std::move(body);
    }
    ApplyDeclaredCharset(charsetSearch, bodyBytes != nullptr ? *bodyBytes : body, result);
    return result;
}

}  // namespace mvaddr
