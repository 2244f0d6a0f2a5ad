#include "net/CurlExchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>
#include <string_view>
#include <utility>

#include "net/HeaderBytes.h"
#include "net/ProxyAddress.h"
#include "net/ResponseHeaders.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

constexpr char kWebProtocols[] = "http,https";

// Headers libcurl would add of its own accord unless the block names them:
// "Accept: */*", "Expect: 100-continue" before a large body and
// "Proxy-Connection: Keep-Alive" through a proxy. A line "Name:" tells it to
// leave that header out.
constexpr std::string_view kCurlOwnHeaders[] = {"Accept:", "Expect:", "Proxy-Connection:"};

// The lines of a tunnel's CONNECT are kept apart from the block, which is
// meant for the site and not for the proxy; libcurl would add
// "Proxy-Connection: Keep-Alive" to them unless told to leave it out.
constexpr char kConnectLines[] = "Proxy-Connection:";

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A header line as libcurl should send it, or "" when it is no header line.
// libcurl drops a line "Name:" with nothing after the colon; "Name;" sends
// it with an empty value.
Text CurlHeaderLine(const Text& line) {
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == Text::npos || HoldsLineBreak(line)) {
        return {};
    }
    if (TrimWhitespace(std::string_view(line).substr(colon + 1)).empty()) {
        return line.substr(0, colon) + ";";
    }
    return line;
}

// True for a line that names Content-Length, in any letter case and with
// blanks before its colon, which lenient servers still read as that field.
// libcurl states the length of the body it sends; a second length beside it
// would let the bytes past the shorter one pass for a next request.
bool StatesALength(const Text& line) {
    constexpr std::string_view kName = "Content-Length";
    const std::size_t colon = line.find(':');
    // A line holding a line break is refused, whatever its name.
    if (colon == Text::npos || HoldsLineBreak(line)) {
        return false;
    }
    const Text name = TrimWhitespace(std::string_view(line).substr(0, colon));
    return name.size() == kName.size() && BeginsWithIgnoringCase(name, kName);
}

bool HasLineNamed(const TextArray& lines, std::string_view name) {
    return std::any_of(lines.begin(), lines.end(),
                       [name](const Text& line) { return BeginsWithIgnoringCase(line, name); });
}

const char* VerbOf(Method method) {
    switch (method) {
        case Method::Post:
            return "POST";
        case Method::Put:
            return "PUT";
        case Method::Head:
            return "HEAD";
        case Method::Get:
            break;
    }
    return "GET";
}

}  // namespace

struct CurlExchange::State {
    explicit State(std::size_t maxBodyBytes) : capture(maxBodyBytes) {}

    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::unique_ptr<curl_slist, ListDeleter> connectHeaders;
    std::string address;  // kept alive for the transfer
    Text body;            // kept alive for the transfer
    Text callerCookies;   // kept alive for the transfer

    using Clock = std::chrono::steady_clock;
    Clock::duration stallLimit = std::chrono::seconds(30);
    Clock::duration totalLimit = std::chrono::minutes(6);
    std::optional<Clock::time_point> deadline;  // set when the first exchange starts
    Clock::time_point lastActivity;
    curl_off_t bytesMoved = 0;
    bool requestStarted = false;

    AnswerCapture capture;
    // The proxy's answer to the CONNECT of a tunnel: the header lines that
    // arrive before the request starts. It has no body worth keeping: libcurl
    // reads and drops it.
    AnswerCapture tunnelAnswer{0};

    template <typename Value>
    bool Set(CURLoption option, Value value) {
        return curl_easy_setopt(easy.get(), option, value) == CURLE_OK;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        State& state = *static_cast<State*>(self);
        state.lastActivity = Clock::now();
        const std::string_view line(data, size * count);
        if (!state.requestStarted) {
            // A CONNECT answered again (as after a proxy's 407) replaces the
            // answer before.
            if (state.tunnelAnswer.HeadersComplete()) {
                state.tunnelAnswer.Start();
            }
            state.tunnelAnswer.AddHeaderLine(line);
            return line.size();
        }
        // A short count ends the exchange with a write error.
        return state.capture.AddHeaderLine(line) ? line.size() : 0;
    }

    // True when the proxy answered the tunnel's CONNECT with a status other
    // than 2xx, so the request never went out.
    bool TunnelRefused() const {
        return !requestStarted && tunnelAnswer.HeadersComplete() &&
               StatusCodeOfLine(tunnelAnswer.RawHeaders()) / 100 != 2;
    }

    // A short count ends the transfer with a write error, which reads as a
    // body cut short.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        return static_cast<State*>(self)->capture.AddBody(std::string_view(data, size * count));
    }

    // False once the request has moved no byte either way for longer than
    // the limit. Connecting has a limit of its own.
    bool StillMoving(curl_off_t moved) {
        if (!requestStarted) {
            return true;
        }
        const Clock::time_point now = Clock::now();
        if (moved != bytesMoved) {
            bytesMoved = moved;
            lastActivity = now;
        }
        return now - lastActivity <= stallLimit;
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t received, curl_off_t,
                          curl_off_t sent) {
        return static_cast<State*>(self)->StillMoving(received + sent) ? 0 : 1;
    }

    // Every exchange starts afresh: only its final answer is kept.
    static int OnRequestStart(void* self, char*, char*, int, int) {
        State& state = *static_cast<State*>(self);
        state.lastActivity = Clock::now();
        state.requestStarted = true;
        state.capture.Start();
        return CURL_PREREQFUNC_OK;
    }
};

bool CurlExchange::GlobalInit() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

CurlExchange::CurlExchange(std::size_t maxBodyBytes)
    : state_(std::make_unique<State>(maxBodyBytes)) {}

CurlExchange::~CurlExchange() = default;

bool CurlExchange::CreateHandle(const Text& proxy, bool cookieEngine) {
    State& s = *state_;
    s.easy.reset(curl_easy_init());
    if (!s.easy) {
        return false;
    }
    s.connectHeaders.reset(curl_slist_append(nullptr, kConnectLines));
    // An empty proxy and an empty no-proxy list also keep the environment's
    // proxy variables out. No server authentication unless
    // UseServerCredentials asks for it.
    return s.connectHeaders != nullptr &&
           s.Set(CURLOPT_PROXY, ProxyAddressOf(AnsiToUtf8(proxy)).c_str()) &&
           s.Set(CURLOPT_NOPROXY, "") &&
           s.Set(CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE)) &&
           s.Set(CURLOPT_PROXYHEADER, s.connectHeaders.get()) &&
           s.Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NONE)) &&
           s.Set(CURLOPT_NOSIGNAL, 1L) &&
           s.Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
           s.Set(CURLOPT_PROTOCOLS_STR, kWebProtocols) &&
           s.Set(CURLOPT_HTTP_CONTENT_DECODING, 0L) && s.Set(CURLOPT_PATH_AS_IS, 1L) &&
           // An empty file name switches the engine on without reading a file.
           (!cookieEngine || s.Set(CURLOPT_COOKIEFILE, "")) &&
           s.Set(CURLOPT_HEADERFUNCTION, &State::OnHeader) && s.Set(CURLOPT_HEADERDATA, &s) &&
           s.Set(CURLOPT_WRITEFUNCTION, &State::OnBody) && s.Set(CURLOPT_WRITEDATA, &s) &&
           s.Set(CURLOPT_PREREQFUNCTION, &State::OnRequestStart) && s.Set(CURLOPT_PREREQDATA, &s);
}

bool CurlExchange::UseAddress(const std::string& address) {
    state_->address = address;
    return state_->Set(CURLOPT_URL, state_->address.c_str());
}

bool CurlExchange::UseMethod(Method method, const Text& body) {
    State& s = *state_;
    s.body = body;
    // What an earlier exchange of this handle asked for is undone first.
    if (!s.Set(CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr)) || !s.Set(CURLOPT_NOBODY, 0L)) {
        return false;
    }
    if (method == Method::Head) {
        return s.Set(CURLOPT_NOBODY, 1L);
    }
    const bool sendsBody = method == Method::Post || method == Method::Put || !body.empty();
    if (!sendsBody) {
        return s.Set(CURLOPT_HTTPGET, 1L);
    }
    return s.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size())) &&
           s.Set(CURLOPT_POSTFIELDS, s.body.data()) && s.Set(CURLOPT_CUSTOMREQUEST, VerbOf(method));
}

bool CurlExchange::SetTimeouts(long long stallMilliseconds, long long totalMilliseconds) {
    auto capped = [](long long milliseconds) {
        return static_cast<long>(std::clamp<long long>(milliseconds, 1, LONG_MAX / 2));
    };
    // A peer that sends or takes nothing for the stall limit ends the
    // transfer, and so does one that trickles on until the total limit. Both
    // end it the same way, so the outcome tells only the step it reached.
    state_->stallLimit = std::chrono::milliseconds(capped(stallMilliseconds));
    state_->totalLimit = std::chrono::milliseconds(capped(totalMilliseconds));
    return state_->Set(CURLOPT_CONNECTTIMEOUT_MS, capped(stallMilliseconds)) &&
           state_->Set(CURLOPT_XFERINFOFUNCTION, &State::OnProgress) &&
           state_->Set(CURLOPT_XFERINFODATA, state_.get()) && state_->Set(CURLOPT_NOPROGRESS, 0L);
}

bool CurlExchange::UseServerCredentials(const Credentials& credentials) {
    if (!credentials.Given()) {
        return state_->Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NONE)) &&
               state_->Set(CURLOPT_USERNAME, static_cast<char*>(nullptr)) &&
               state_->Set(CURLOPT_PASSWORD, static_cast<char*>(nullptr));
    }
    return state_->Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)) &&
           state_->Set(CURLOPT_USERNAME, credentials.user.c_str()) &&
           state_->Set(CURLOPT_PASSWORD, credentials.password.c_str());
}

bool CurlExchange::SetProxyCredentials(const Credentials& credentials) {
    return state_->Set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC)) &&
           state_->Set(CURLOPT_PROXYUSERNAME, credentials.user.c_str()) &&
           state_->Set(CURLOPT_PROXYPASSWORD, credentials.password.c_str());
}

bool CurlExchange::SetHeaders(const Text& block) {
    return SetHeaderLines(block, true, {});
}

bool CurlExchange::SetHeaderLines(const Text& block, bool withCookieLines,
                                  const Text& callerCookies) {
    State& s = *state_;
    curl_slist* list = nullptr;
    auto append = [&list](const Text& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown != nullptr) {
            list = grown;
        }
        return grown != nullptr;
    };
    bool ok = true;
    TextArray lines = SplitAtCrLf(block);
    std::erase(lines, Text());
    for (const Text& line : lines) {
        if (StatesALength(line)) {
            continue;
        }
        if (withCookieLines || !BeginsWithIgnoringCase(line, "Cookie:")) {
            const Text curlLine = CurlHeaderLine(line);
            ok = ok && !curlLine.empty() && append(curlLine);
        }
    }
    for (const std::string_view own : kCurlOwnHeaders) {
        if (!HasLineNamed(lines, own)) {
            ok = ok && append(Text(own));
        }
    }
    s.headers.reset(list);
    s.callerCookies = callerCookies;
    return ok && s.Set(CURLOPT_HTTPHEADER, list) &&
           s.Set(CURLOPT_COOKIE, s.callerCookies.empty() ? nullptr : s.callerCookies.c_str());
}

bool CurlExchange::PrepareHop(const Request& request, const Text& callerCookies) {
    return UseAddress(request.address) && UseMethod(request.method, request.body) &&
           UseServerCredentials(request.server) &&
           SetHeaderLines(request.headerBlock, false, callerCookies);
}

CurlExchange::Outcome CurlExchange::Perform() {
    State& s = *state_;
    // The total limit counts from the first exchange and covers them all.
    const State::Clock::time_point now = State::Clock::now();
    if (!s.deadline) {
        s.deadline = now + s.totalLimit;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*s.deadline - now);
    s.requestStarted = false;
    s.capture.Start();
    s.tunnelAnswer.Start();
    if (left.count() <= 0) {
        return Outcome::NoResponse;
    }
    if (!s.Set(CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()))) {
        return Outcome::SendFailed;
    }
    const CURLcode code = curl_easy_perform(s.easy.get());
    if (code == CURLE_OK || s.capture.StoppedAfterHeaders()) {
        return s.capture.RawHeaders().empty() ? Outcome::NoResponse : Outcome::Complete;
    }
    if (s.TunnelRefused()) {
        return Outcome::ProxyRefused;
    }
    if (!s.requestStarted || code == CURLE_SEND_ERROR) {
        return Outcome::SendFailed;
    }
    return s.capture.HeadersComplete() ? Outcome::ReadFailed : Outcome::NoResponse;
}

AnswerCapture& CurlExchange::Capture() {
    return state_->capture;
}

const Text& CurlExchange::TunnelAnswer() const {
    return state_->tunnelAnswer.RawHeaders();
}

}  // namespace mvaddr
