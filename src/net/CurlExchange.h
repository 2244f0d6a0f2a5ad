#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "net/AnswerCapture.h"
#include "net/Exchange.h"
#include "text/Text.h"

namespace mvaddr {

// HTTP/1.1 exchanges of one call over one libcurl easy handle of its own, set
// up step by step in the order of WebRequest's steps; each step tells whether
// it succeeded. The handle follows no redirect by itself: for the request
// after a redirect, the caller sets the handle up again. It adds no header of
// its own beyond Host and Content-Length, never uses the environment's proxy
// settings or credentials written inside an address, does not decode the body
// and keeps certificate checks on. Header lines, the body and credentials go
// out as their code page 936 bytes; the address is ASCII and the proxy is
// converted to UTF-8.
class CurlExchange {
  public:
    // How Perform ended.
    enum class Outcome {
        Complete,    // the whole answer arrived, or its headers when the capture stopped there
        SendFailed,  // resolving, connecting or sending failed
        NoResponse,  // the request went out but no complete header block came back
        ReadFailed,  // the headers arrived, the body was cut short or passed the limit
        // The proxy answered the CONNECT of an https address's tunnel with a
        // status other than 2xx, so the request never went out; TunnelAnswer
        // holds that answer.
        ProxyRefused,
    };

    // Initialises libcurl once per process; safe on any thread.
    static bool GlobalInit();

    // Receives at most `maxBodyBytes` of an answer's body; more ends the
    // exchange as a body cut short, keeping the first `maxBodyBytes`.
    explicit CurlExchange(std::size_t maxBodyBytes);
    ~CurlExchange();
    CurlExchange(const CurlExchange&) = delete;
    CurlExchange& operator=(const CurlExchange&) = delete;

    // Creates the handle; an empty `proxy` (host:port, or host for port 80)
    // means no proxy at all.
    // With `cookieEngine`, libcurl's cookie engine keeps the cookies the
    // answers set, by their host, path, Secure flag and expiry, and adds
    // those that match to each request, within its caps.
    bool CreateHandle(const Text& proxy, bool cookieEngine);
    // Points the handle at `address` (as WebAddressOf gives it).
    bool UseAddress(const std::string& address);
    // The method and the body; replaces what an earlier call asked for.
    bool UseMethod(Method method, const Text& body);
    // `stallMilliseconds` applies to connecting and to every stall while
    // sending or receiving; `totalMilliseconds` to all exchanges together,
    // counted from the first. Passing either ends the exchange as a stall at
    // that point would.
    bool SetTimeouts(long long stallMilliseconds, long long totalMilliseconds);
    // Server credentials; none for a `credentials` not given.
    bool UseServerCredentials(const Credentials& credentials);
    bool SetProxyCredentials(const Credentials& credentials);
    // `block`: header lines each ended by CR LF, sent in their order, but for
    // its Content-Length lines: the request states the length of the body it
    // carries. A line without a colon or with a stray CR or LF is refused.
    bool SetHeaders(const Text& block);
    // Sets the handle up for a request after a redirect, as the steps above
    // do. The block's Cookie lines are left out: `callerCookies` goes after
    // the cookies of the engine, in the one Cookie field of the request.
    bool PrepareHop(const Request& request, const Text& callerCookies);

    // One exchange: sends the request and receives its answer.
    Outcome Perform();

    // What the last exchange's final answer sent.
    AnswerCapture& Capture();
    // The header block of the proxy's answer to the last exchange's CONNECT,
    // as AnswerCapture keeps one; "" when no CONNECT was answered.
    const Text& TunnelAnswer() const;

  private:
    bool SetHeaderLines(const Text& block, bool withCookieLines, const Text& callerCookies);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace mvaddr
