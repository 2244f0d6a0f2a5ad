#include "net/WebRequest.h"

#include <algorithm>
#include <utility>

#include "net/CharsetStep.h"
#include "net/CookieMerge.h"
#include "net/CurlRequest.h"
#include "net/HeaderBytes.h"
#include "net/RedirectFollower.h"
#include "net/RequestHeaderBlock.h"
#include "net/ResponseHeaders.h"
#include "net/StatusText.h"
#include "script/RegexObject.h"
#include "sys/PendingMessages.h"

namespace mvaddr {
namespace {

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
    // A cookie list holding a line break cannot go out as one Cookie line.
    const Text noCookies;
    const Text& cookies = s.cookies != nullptr ? *s.cookies : noCookies;
    if (HoldsLineBreak(cookies) ||
        !request.SetHeaders(BuildRequestHeaderBlock(s.extraHeaders, cookies))) {
        return Fail(statusText, kHeadersRefused);
    }
    turns.Add();
    return true;
}

// Sends the request and receives the response, following redirects unless
// the call says not to. Returns false, with the failing step's text in
// `statusText`, when no final response arrived; true means the final
// response's header block is there, and `bodyWhole` tells whether its body
// arrived whole (else `statusText` holds the read error).
bool TransferRequest(CurlRequest& request, RedirectFollower& redirects, bool noRedirect,
                     TurnsOnReturn& turns, Text* statusText, bool& bodyWhole) {
    CurlRequest::Outcome outcome = request.Perform();
    while (outcome == CurlRequest::Outcome::Complete && !noRedirect) {
        const RedirectFollower::Next next = redirects.AfterAnswer();
        if (next == RedirectFollower::Next::TooMany) {
            outcome = CurlRequest::Outcome::NoResponse;
        } else if (next == RedirectFollower::Next::Final) {
            break;
        } else {
            outcome = request.Perform();
        }
    }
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

// Hands out what the final response's headers tell and folds the cookies
// the responses set into the caller's list: with cookie handling on, those
// of every hop; else the final response's. The status text goes out only for
// a whole body: a body cut short keeps the read error, so the caller can
// tell the two apart.
void HandOutHeaders(const Text& rawHeaders, bool bodyWhole, RedirectFollower& redirects,
                    Text* cookies, Text* newCookies, Text* responseHeaders, Text* location,
                    Text* statusText) {
    const ResponseHeaders facts = ReadResponseHeaders(rawHeaders);
    Put(responseHeaders, facts.headers);
    if (bodyWhole) {
        Put(statusText, facts.statusText);
    }
    if (facts.hasLocation) {
        Put(location, facts.location);
    }

    Text setCookies = facts.setCookies;
    if (cookies != nullptr) {
        redirects.AddFinalCookies(facts.cookies);
        setCookies = redirects.Cookies().All();
    }
    Text collected = newCookies != nullptr ? *newCookies : Text();
    if (!setCookies.empty()) {
        // A caller's own entries stay separate from the appended ones.
        collected += collected.empty() ? setCookies : "; " + setCookies;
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
    if (!PrepareRequest(request, turns, settings, statusText)) {
        return {};
    }
    const CallRequest call{method, data, cookies, extraHeaders, serverUser, serverPassword};
    RedirectFollower redirects(request, call);
    bool bodyWhole = false;
    if (!TransferRequest(request, redirects, noRedirect, turns, statusText, bodyWhole)) {
        return {};
    }
    HandOutHeaders(request.RawHeaders(), bodyWhole, redirects, cookies, newCookies, responseHeaders,
                   location, statusText);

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
