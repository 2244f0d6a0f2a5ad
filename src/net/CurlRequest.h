#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "text/Text.h"

namespace mvaddr {

// HTTP/1.1 exchanges over one libcurl easy handle of its own, set up step by
// step in the order of WebRequest's steps; each step tells whether it
// succeeded. The handle follows no redirect by itself: after an exchange, a
// caller that follows one points the handle at the next address and sets it
// up again. It adds no header of its own beyond Host and Content-Length, never
// uses the environment's proxy settings or credentials written inside an
// address, does not decode the body and keeps certificate checks on. Header
// lines, the body and credentials go out as their code page 936 bytes; only
// the address and the proxy are converted to UTF-8.
class CurlRequest {
  public:
    // How Perform ended.
    enum class Outcome {
        Complete,    // the whole response arrived
        SendFailed,  // resolving, connecting or sending failed
        NoResponse,  // the request went out but no complete header block came back
        ReadFailed,  // the headers arrived, the body was cut short or passed the limit
    };

    // Initialises libcurl once per process; safe on any thread.
    static bool GlobalInit();

    // Receives at most `maxBodyBytes` of a response body; more ends the
    // transfer as a body cut short, keeping the first `maxBodyBytes`.
    explicit CurlRequest(std::size_t maxBodyBytes);
    ~CurlRequest();
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    // Parses an http or https address (code page 936).
    bool SetAddress(const Text& url);
    // Parses the address a redirect leads to, as RedirectTarget gives it, and
    // points the handle at it; false for an address that is not http or
    // https.
    bool SetRedirectAddress(const std::string& url);
    // The host of the current address, in small letters.
    Text Host() const;
    // Scheme, host and port of the current address ("http://h:80").
    Text Origin() const;
    // Creates the handle; an empty `proxy` (host:port) means no proxy at all.
    bool OpenSession(const Text& proxy);
    // Points the handle at the parsed address.
    bool Connect();
    // 0 GET, 1 POST, 2 HEAD, 3 PUT, anything else GET; `data` is sent as is.
    // Replaces what an earlier call asked for.
    bool OpenRequest(int method, const Text& data);
    // `stallMilliseconds` applies to connecting and to every stall while
    // sending or receiving; `totalMilliseconds` to all exchanges together,
    // counted from the first. Passing either ends the exchange as a stall at
    // that point would.
    bool SetTimeouts(long long stallMilliseconds, long long totalMilliseconds);
    bool SetServerCredentials(const Text& user, const Text& password);
    // No server credentials from now on.
    bool DropServerCredentials();
    bool SetProxyCredentials(const Text& user, const Text& password);
    // `block`: header lines each ended by CR LF. A line without a colon or
    // with a stray CR or LF is refused.
    bool SetHeaders(const Text& block);

    // One exchange: sends the request and receives its answer.
    Outcome Perform();

    // The last exchange's final answer (interim 1xx answers are not kept):
    // its header block as sent, status line first, each line ended by CR LF,
    // the block ended by an empty line; "" when none arrived. Trailers of a
    // chunked body are not kept.
    const Text& RawHeaders() const;
    // Its status code; 0 when none arrived.
    long StatusCode() const;
    // The address its Location leads to when it is a redirect (3xx) with a
    // Location, resolved against the current address.
    std::optional<std::string> RedirectTarget() const;
    // Hands over its body as received so far, leaving none behind.
    ByteSet TakeBody();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mvaddr
