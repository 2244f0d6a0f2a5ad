#pragma once

#include <cstddef>
#include <memory>

#include "text/Text.h"

namespace mvaddr {

// One HTTP/1.1 exchange over its own libcurl easy handle, set up step by step
// in the order of WebRequest's steps; each step tells whether it succeeded.
// The handle adds no header of its own beyond Host and Content-Length, never
// uses the environment's proxy settings or credentials written inside an
// address (the first or a redirect's), does not decode the body and keeps
// certificate checks on. Header lines, the body and credentials go out as
// their code page 936 bytes; only the address and the proxy are converted to
// UTF-8.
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
    // Creates the handle; an empty `proxy` (host:port) means no proxy at all.
    bool OpenSession(const Text& proxy);
    // Points the handle at the parsed address.
    bool Connect();
    // 0 GET, 1 POST, 2 HEAD, 3 PUT, anything else GET; `data` is sent as is.
    bool OpenRequest(int method, const Text& data);
    // `stallMilliseconds` applies to connecting and to every stall while
    // sending or receiving; `totalMilliseconds` to the whole exchange,
    // redirects included. Passing either ends the exchange as a stall at that
    // point would.
    bool SetTimeouts(long long stallMilliseconds, long long totalMilliseconds);
    bool SetServerCredentials(const Text& user, const Text& password);
    bool SetProxyCredentials(const Text& user, const Text& password);
    // Cookies set by a response of this exchange go with its later hops.
    bool EnableCookieEngine();
    bool SetFollowRedirects(bool follow);
    // `block`: header lines each ended by CR LF. A line without a colon or
    // with a stray CR or LF is refused.
    bool SetHeaders(const Text& block);

    Outcome Perform();

    // The final response's header block, status line first, each line ended
    // by CR LF, the block ended by an empty line; "" when none arrived.
    const Text& RawHeaders() const;
    // Hands over the final response's body as received so far, leaving none
    // behind.
    ByteSet TakeBody();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mvaddr
