#include "net/WebRequest.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "net/CharsetStep.h"
#include "net/CookieMerge.h"
#include "net/CurlExchange.h"
#include "net/Exchange.h"
#include "net/HeaderBytes.h"
#include "net/NextHop.h"
#include "net/RequestHeaderBlock.h"
#include "net/ResponseHeaders.h"
#include "net/SetCookieLog.h"
#include "net/StatusText.h"
#include "net/WebAddress.h"
#include "script/RegexObject.h"
#include "sys/PendingMessages.h"
#include "text/CodePage.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr long long kDefaultTimeoutMs = 30000;

// Gives the calling thread's event loop one turn for every request step that
// succeeded, as the request returns.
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

// WebRequest's in-arguments that hold for the whole call.
struct CallSettings {
    const Text* cookies;  // nullptr: left out, no cookie handling
    bool noRedirect;
    const Text& proxy;
    Credentials proxyCredentials;
    int timeoutSeconds;
};

bool Fail(Text* statusText, const char* text) {
    Put(statusText, Text(text));
    return false;
}

// The steps before sending, for the call's first request. Returns false,
// with the failing step's text in `statusText`, when one of them fails.
bool PrepareFirstRequest(CurlExchange& exchange, TurnsOnReturn& turns, const Text& url,
                         Request& first, const CallSettings& s, Text* statusText) {
    auto refuse = [&turns, statusText](const char* text) {
        turns.Drop();
        return Fail(statusText, text);
    };
    const long long timeoutMs =
        s.timeoutSeconds >= 1 ? s.timeoutSeconds * 1000LL : kDefaultTimeoutMs;
    if (!CurlExchange::GlobalInit()) {
        return Fail(statusText, kNoHttpService);
    }
    turns.Add();
    std::optional<std::string> address = WebAddressOf(AnsiToUtf8(url));
    if (!address) {
        return Fail(statusText, kBadAddress);
    }
    first.address = std::move(*address);
    turns.Add();
    if (!exchange.CreateHandle(s.proxy, s.cookies != nullptr)) {
        return Fail(statusText, kNoSession);
    }
    turns.Add();
    if (!exchange.UseAddress(first.address)) {
        return Fail(statusText, kNoConnection);
    }
    turns.Add();
    if (!exchange.UseMethod(first.method, first.body)) {
        return Fail(statusText, kNoRequest);
    }
    turns.Add();
    if (!exchange.SetTimeouts(timeoutMs, timeoutMs * kTotalTimeoutFactor)) {
        return Fail(statusText, kTimeoutsRefused);
    }
    turns.Add();
    if (first.server.Given() && !exchange.UseServerCredentials(first.server)) {
        return refuse(kServerCredentialsRefused);
    }
    if (s.proxyCredentials.Given() && !exchange.SetProxyCredentials(s.proxyCredentials)) {
        return refuse(kProxyCredentialsRefused);
    }
    // A cookie list holding a line break cannot go out as one Cookie line.
    if ((s.cookies != nullptr && HoldsLineBreak(*s.cookies)) ||
        !exchange.SetHeaders(first.headerBlock)) {
        return Fail(statusText, kHeadersRefused);
    }
    turns.Add();
    return true;
}

Answer AnswerOf(const Text& rawHeaders) {
    const ResponseHeaders facts = ParseResponseHeaders(rawHeaders);
    return {facts.statusCode, facts.redirectLocation};
}

// The exchanges of a call: the first request, then one per redirect that is
// followed, up to kMaxRedirects. Returns false, with the failing step's text
// in `statusText`, when no final answer arrived; true means the final
// answer's header block is there, and `outcome` tells how it ended: whole,
// with its body cut short (`statusText` then holds the read error), or as
// the proxy's refusal of a tunnel.
bool RunExchanges(CurlExchange& exchange, const Request& first, const CallSettings& s,
                  SetCookieLog& setCookies, TurnsOnReturn& turns, Text* statusText,
                  CurlExchange::Outcome& outcome) {
    Request current = first;
    std::optional<Request> next;
    // Once a redirect's headers are in and it will be followed, its body is
    // neither awaited nor kept.
    exchange.Capture().OnHeadersDone([&](const Text& rawHeaders) {
        next = s.noRedirect ? std::nullopt : NextHop(first, current, AnswerOf(rawHeaders));
        return !next;
    });
    // With cookie handling on, the cookies each answer sets are kept for
    // handing out; the engine keeps its own for sending.
    auto keepSetCookies = [&] {
        if (s.cookies != nullptr) {
            setCookies.Add(Text(HostOf(current.address)),
                           ParseResponseHeaders(exchange.Capture().RawHeaders()).setCookieValues,
                           std::time(nullptr));
        }
    };
    int redirects = 0;
    outcome = exchange.Perform();
    while (outcome == CurlExchange::Outcome::Complete && next) {
        keepSetCookies();
        if (redirects == kMaxRedirects) {
            outcome = CurlExchange::Outcome::NoResponse;
            break;
        }
        ++redirects;
        current = std::move(*next);
        next.reset();
        // The caller's cookies, from its list or its own Cookie lines, reach
        // only the first scheme, host and port, without those the answers
        // from that host have set since.
        const Text callerCookies = setCookies.CallerCookiesFor(Text(HostOf(current.address)),
                                                               CookieValuesOf(current.headerBlock));
        if (!exchange.PrepareHop(current, callerCookies)) {
            outcome = CurlExchange::Outcome::SendFailed;
            break;
        }
        outcome = exchange.Perform();
    }
    exchange.Capture().OnHeadersDone({});
    if (outcome == CurlExchange::Outcome::Complete ||
        outcome == CurlExchange::Outcome::ReadFailed) {
        keepSetCookies();
    }
    if (outcome == CurlExchange::Outcome::SendFailed) {
        return Fail(statusText, kSendFailed);
    }
    turns.Add();
    if (outcome == CurlExchange::Outcome::NoResponse) {
        return Fail(statusText, kNoResponse);
    }
    turns.Add();
    if (outcome == CurlExchange::Outcome::ReadFailed) {
        Put(statusText, Text(kReadFailed));
    }
    return true;
}

// What the final answer's headers tell. The proxy's answer to a tunnel's
// CONNECT is the proxy's own, not the https site's: its status and headers
// go out, but no cookie and no Location of it are taken as the site's.
ResponseHeaders FinalAnswerFacts(CurlExchange& exchange, CurlExchange::Outcome outcome) {
    if (outcome != CurlExchange::Outcome::ProxyRefused) {
        return ParseResponseHeaders(exchange.Capture().RawHeaders());
    }
    ResponseHeaders facts = ParseResponseHeaders(exchange.TunnelAnswer());
    facts.setCookies.clear();
    facts.hasLocation = false;
    return facts;
}

// Hands out what the final answer's headers tell and folds the cookies the
// answers set into the caller's list: with cookie handling on, those of
// every hop; else the final answer's. The status text goes out only for a
// whole body: a body cut short keeps the read error, so the caller can tell
// the two apart.
void HandOutHeaders(const ResponseHeaders& facts, bool bodyWhole, const SetCookieLog& setCookies,
                    Text* cookies, Text* newCookies, Text* responseHeaders, Text* location,
                    Text* statusText) {
    TurnEventLoopPerHeaderLine(facts.headers);
    Put(responseHeaders, facts.headers);
    if (bodyWhole) {
        Put(statusText, facts.statusText);
    }
    if (facts.hasLocation) {
        Put(location, facts.location);
    }

    const Text held = newCookies != nullptr ? *newCookies : Text();
    // A caller's own entries stay separate from the appended ones.
    auto appended = [&held](const Text& set) {
        return set.empty() ? held : held.empty() ? set : held + "; " + set;
    };
    if (cookies == nullptr) {
        Put(newCookies, appended(facts.setCookies));
        return;
    }
    Text toMerge = appended(setCookies.CookiesToMerge());
    MergeCookies(*cookies, toMerge);
    Put(newCookies, RemoveBlanks(appended(setCookies.Cookies())));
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
    CurlExchange exchange(kMaxResponseBodyBytes);
    const CallSettings settings{
        cookies, noRedirect, proxy, {proxyUser, proxyPassword}, timeoutSeconds};
    Request first;
    first.method = MethodOfNumber(method);
    first.body = data;
    first.server = {serverUser, serverPassword};
    first.headerBlock = BuildRequestHeaderBlock(extraHeaders, cookies != nullptr ? *cookies : "");
    if (!PrepareFirstRequest(exchange, turns, url, first, settings, statusText)) {
        return {};
    }
    SetCookieLog setCookies;
    CurlExchange::Outcome outcome{};
    if (!RunExchanges(exchange, first, settings, setCookies, turns, statusText, outcome)) {
        return {};
    }
    HandOutHeaders(FinalAnswerFacts(exchange, outcome),
                   outcome != CurlExchange::Outcome::ReadFailed, setCookies, cookies, newCookies,
                   responseHeaders, location, statusText);

    // The body is moved, not copied, on its way out; the text is the one
    // copy a caller gets besides the bytes.
    ByteSet body = exchange.Capture().TakeBody();
    Text result = TextOfBody(body);
    if (bodyBytes != nullptr) {
        *bodyBytes = std::move(body);
    }
    ApplyDeclaredCharset(charsetSearch, bodyBytes != nullptr ? *bodyBytes : body, result);
    return result;
}

}  // namespace mvaddr
