#include "net/CurlRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "net/HeaderBytes.h"
#include "text/CodePage.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr char kWebProtocols[] = "http,https";

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool IsWebScheme(CURLU* url) {
    char* scheme = nullptr;
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        return false;
    }
    const bool web = std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0;
    curl_free(scheme);
    return web;
}

// An http or https address (UTF-8) without the credentials written inside
// it, which are never used; nullptr for any other.
std::unique_ptr<CURLU, UrlDeleter> ParseWebAddress(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (parsed == nullptr ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK ||
        !IsWebScheme(parsed.get())) {
        return nullptr;
    }
    curl_url_set(parsed.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(parsed.get(), CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(parsed.get(), CURLUPART_OPTIONS, nullptr, 0);
    return parsed;
}

// A part of a parsed address; the host in small letters, the port also
// when the address leaves it to the scheme; "" when missing.
Text UrlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (url == nullptr ||
        curl_url_get(url, part, &value, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) !=
            CURLUE_OK) {
        return {};
    }
    Text text(value);
    curl_free(value);
    if (part == CURLUPART_HOST) {
        std::transform(text.begin(), text.end(), text.begin(), FoldAscii);
    }
    return text;
}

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

}  // namespace

struct CurlRequest::State {
    std::unique_ptr<CURLU, UrlDeleter> url;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, ListDeleter> headers;
    Text body;  // the request body, kept alive for the transfer

    using Clock = std::chrono::steady_clock;
    Clock::duration stallLimit = std::chrono::seconds(30);
    Clock::duration totalLimit = std::chrono::minutes(6);
    std::optional<Clock::time_point> deadline;  // set when the first exchange starts
    Clock::time_point lastActivity;
    curl_off_t bytesMoved = 0;

    Text rawHeaders;
    ByteSet responseBody;
    std::size_t maxBodyBytes = 0;
    bool requestStarted = false;
    bool awaitingStatusLine = true;  // the next header line starts an answer
    bool interimResponse = false;    // the answer being read is a 1xx one
    bool headersComplete = false;    // the final answer's header block has ended

    template <typename Value>
    bool Set(CURLoption option, Value value) {
        return curl_easy_setopt(easy.get(), option, value) == CURLE_OK;
    }

    // Every exchange starts afresh: only its final answer's headers and body
    // are handed out.
    void StartExchange() {
        lastActivity = Clock::now();
        requestStarted = true;
        awaitingStatusLine = true;
        headersComplete = false;
        rawHeaders.clear();
        responseBody.clear();
    }

    // An answer starts where the exchange starts and after the empty line of
    // an interim (1xx) answer, nowhere else: a line beginning "HTTP/" inside
    // the headers is a header line like any other. Once the final answer's
    // header block has ended, header lines are trailers of a chunked body;
    // they are no headers and are not kept.
    void AddHeaderLine(const char* data, std::size_t size) {
        lastActivity = Clock::now();
        if (headersComplete) {
            return;
        }
        std::string_view line(data, size);
        if (line.ends_with('\n')) {
            line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
        }
        if (awaitingStatusLine) {
            rawHeaders.clear();
            awaitingStatusLine = false;
            interimResponse = line.size() > 9 && line.starts_with("HTTP/") && line[9] == '1';
        } else if (line.empty()) {
            awaitingStatusLine = interimResponse;
            headersComplete = !interimResponse;
        }
        rawHeaders.append(line).append("\r\n");
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        static_cast<State*>(self)->AddHeaderLine(data, size * count);
        return size * count;
    }

    // Keeps at most `maxBodyBytes`; a short count makes libcurl end the
    // transfer with a write error, which reads as a body cut short.
    std::size_t AddBody(const char* data, std::size_t size) {
        const std::size_t taken = std::min(size, maxBodyBytes - responseBody.size());
        const std::size_t needed = responseBody.size() + taken;
        if (needed > responseBody.capacity()) {
            // Grows as usual, but never past the limit.
            responseBody.reserve(
                std::min(std::max(needed, 2 * responseBody.capacity()), maxBodyBytes));
        }
        responseBody.insert(responseBody.end(), data, data + taken);
        return taken;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        return static_cast<State*>(self)->AddBody(data, size * count);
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

    static int OnRequestStart(void* self, char*, char*, int, int) {
        static_cast<State*>(self)->StartExchange();
        return CURL_PREREQFUNC_OK;
    }
};

bool CurlRequest::GlobalInit() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

CurlRequest::CurlRequest(std::size_t maxBodyBytes) : state_(std::make_unique<State>()) {
    state_->maxBodyBytes = maxBodyBytes;
}

CurlRequest::~CurlRequest() = default;

bool CurlRequest::SetAddress(const Text& url) {
    state_->url = ParseWebAddress(AnsiToUtf8(url));
    return state_->url != nullptr;
}

bool CurlRequest::SetRedirectAddress(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> next = ParseWebAddress(url);
    if (next == nullptr || !state_->Set(CURLOPT_CURLU, next.get())) {
        return false;
    }
    // The handle no longer reads the address before, so it may go.
    state_->url = std::move(next);
    return true;
}

Text CurlRequest::Host() const {
    return UrlPart(state_->url.get(), CURLUPART_HOST);
}

Text CurlRequest::Origin() const {
    CURLU* url = state_->url.get();
    return UrlPart(url, CURLUPART_SCHEME) + "://" + Host() + ":" + UrlPart(url, CURLUPART_PORT);
}

bool CurlRequest::OpenSession(const Text& proxy) {
    State& s = *state_;
    s.easy.reset(curl_easy_init());
    if (!s.easy) {
        return false;
    }
    // An empty proxy and an empty no-proxy list also keep the environment's
    // proxy variables out. No server authentication unless
    // SetServerCredentials asks for it: libcurl would otherwise send the
    // credentials written inside a redirect's address.
    return s.Set(CURLOPT_PROXY, AnsiToUtf8(proxy).c_str()) && s.Set(CURLOPT_NOPROXY, "") &&
           s.Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NONE)) &&
           s.Set(CURLOPT_NOSIGNAL, 1L) &&
           s.Set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
           s.Set(CURLOPT_PROTOCOLS_STR, kWebProtocols) &&
           s.Set(CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) &&
           s.Set(CURLOPT_HTTP_CONTENT_DECODING, 0L) && s.Set(CURLOPT_PATH_AS_IS, 1L) &&
           s.Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) &&
           s.Set(CURLOPT_HEADERFUNCTION, &State::OnHeader) && s.Set(CURLOPT_HEADERDATA, &s) &&
           s.Set(CURLOPT_WRITEFUNCTION, &State::OnBody) && s.Set(CURLOPT_WRITEDATA, &s) &&
           s.Set(CURLOPT_PREREQFUNCTION, &State::OnRequestStart) && s.Set(CURLOPT_PREREQDATA, &s);
}

bool CurlRequest::Connect() {
    return state_->Set(CURLOPT_CURLU, state_->url.get());
}

bool CurlRequest::OpenRequest(int method, const Text& data) {
    State& s = *state_;
    s.body = data;
    // What an earlier exchange of this handle asked for is undone first.
    if (!s.Set(CURLOPT_CUSTOMREQUEST, static_cast<char*>(nullptr)) || !s.Set(CURLOPT_NOBODY, 0L)) {
        return false;
    }
    const bool sendsBody = method == 1 || method == 3 || !data.empty();
    if (method == 2) {
        return s.Set(CURLOPT_NOBODY, 1L);
    }
    if (!sendsBody) {
        return s.Set(CURLOPT_HTTPGET, 1L);
    }
    const char* verb = method == 1 ? "POST" : method == 3 ? "PUT" : "GET";
    return s.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size())) &&
           s.Set(CURLOPT_POSTFIELDS, s.body.data()) && s.Set(CURLOPT_CUSTOMREQUEST, verb);
}

bool CurlRequest::SetTimeouts(long long stallMilliseconds, long long totalMilliseconds) {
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

bool CurlRequest::SetServerCredentials(const Text& user, const Text& password) {
    return state_->Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)) &&
           state_->Set(CURLOPT_USERNAME, user.c_str()) &&
           state_->Set(CURLOPT_PASSWORD, password.c_str());
}

bool CurlRequest::SetProxyCredentials(const Text& user, const Text& password) {
    return state_->Set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC)) &&
           state_->Set(CURLOPT_PROXYUSERNAME, user.c_str()) &&
           state_->Set(CURLOPT_PROXYPASSWORD, password.c_str());
}

bool CurlRequest::DropServerCredentials() {
    return state_->Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_NONE)) &&
           state_->Set(CURLOPT_USERNAME, static_cast<char*>(nullptr)) &&
           state_->Set(CURLOPT_PASSWORD, static_cast<char*>(nullptr));
}

bool CurlRequest::SetHeaders(const Text& block) {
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
    for (const Text& line : SplitAtCrLf(block)) {
        if (line.empty()) {
            continue;
        }
        const Text curlLine = CurlHeaderLine(line);
        ok = ok && !curlLine.empty() && append(curlLine);
    }
    // No header of libcurl's own: "Expect: 100-continue" before a large body,
    // "Proxy-Connection" through a proxy. A line "Name:" tells it to leave
    // that header out.
    for (const char* own : {"Expect:", "Proxy-Connection:"}) {
        if (FindText(block, own, 1, CaseRule::IgnoreAscii) == -1) {
            ok = ok && append(own);
        }
    }
    s.headers.reset(list);
    return ok && s.Set(CURLOPT_HTTPHEADER, list);
}

CurlRequest::Outcome CurlRequest::Perform() {
    State& s = *state_;
    // The total limit counts from the first exchange and covers them all.
    const State::Clock::time_point now = State::Clock::now();
    if (!s.deadline) {
        s.deadline = now + s.totalLimit;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*s.deadline - now);
    s.requestStarted = false;
    s.headersComplete = false;
    if (left.count() <= 0) {
        return Outcome::NoResponse;
    }
    if (!s.Set(CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()))) {
        return Outcome::SendFailed;
    }
    const CURLcode code = curl_easy_perform(s.easy.get());
    if (code == CURLE_OK) {
        return s.rawHeaders.empty() ? Outcome::NoResponse : Outcome::Complete;
    }
    if (!s.requestStarted || code == CURLE_SEND_ERROR) {
        return Outcome::SendFailed;
    }
    return s.headersComplete ? Outcome::ReadFailed : Outcome::NoResponse;
}

long CurlRequest::StatusCode() const {
    long code = 0;
    curl_easy_getinfo(state_->easy.get(), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::optional<std::string> CurlRequest::RedirectTarget() const {
    char* target = nullptr;
    if (curl_easy_getinfo(state_->easy.get(), CURLINFO_REDIRECT_URL, &target) != CURLE_OK ||
        target == nullptr) {
        return std::nullopt;
    }
    return std::string(target);
}

const Text& CurlRequest::RawHeaders() const {
    return state_->rawHeaders;
}

ByteSet CurlRequest::TakeBody() {
    return std::exchange(state_->responseBody, {});
}

}  // namespace mvaddr
