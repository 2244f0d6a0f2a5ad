#pragma once

#include <cstddef>

#include "text/Text.h"

namespace mvaddr {

// The most of a response body a call receives (16 MiB). A longer answer is
// cut there and ends as a body cut short: its first 16 MiB are handed out
// with the read error "713 ..." as the status text.
inline constexpr std::size_t kMaxResponseBodyBytes = 16 * 1024 * 1024;

// A whole call, redirects included, ends within this many times its
// time-out: 60 seconds for a time-out of 5, 6 minutes for the default 30.
// Passing that total ends the call as a stall at the same point would.
inline constexpr int kTotalTimeoutFactor = 12;

// Sends one HTTP/1.1 request, synchronously on the calling thread, and gives
// the body as text (up to its first zero byte, re-decoded when an HTML meta
// tag in its first 1024 bytes declares a charset). Nothing is kept between
// calls; any thread may call it, several at once.
//
// The declared charset is read as browsers read it, by the Encoding
// Standard's table of labels with letter case ignored: gb2312, gbk and the
// rest of that family leave the text as it is (it already is code page 936);
// iso-8859-1, latin1 and us-ascii read as windows-1252, euc-kr as windows-949;
// a UTF-16 label reads as UTF-8; hz-gb-2312, iso-2022-kr and the other labels
// of the replacement encoding make the whole text "?"; a label outside the
// table (utf-7, cp037, a misspelt name) leaves the text as it is.
//
// Out-arguments are pointers: nullptr leaves the argument out. They are not
// cleared on entry and keep their value until the call writes them.
//
// url            http or https address; credentials written inside it, or
//                inside the address of a redirect, are never used
// method         0 GET, 1 POST, 2 HEAD, 3 PUT, anything else GET
// data           request body, sent as its bytes
// cookies        in and out; leaving it out (nullptr) switches cookie handling
//                off. When not empty it is sent in a Cookie header. Given,
//                even empty, it receives the merged cookie list, which holds
//                the cookies set by every answer along the redirects too.
//                A list holding CR or LF is refused with "710 ...".
// newCookies     out: the cookies the responses set are appended ("a=1; b=2"):
//                with cookie handling on, those of every hop in their order
//                (a later hop's cookie replaces an earlier hop's of the same
//                name); with it off, those of the final response.
// extraHeaders   the caller's header lines, CR LF between them
// responseHeaders  out: the final response's raw headers
// noRedirect     true: redirects are not followed (else up to 10; see below)
// serverUser, serverPassword  Basic authentication, only when both are given
// proxy          host:port; "" means no proxy at all
// proxyUser, proxyPassword    proxy Basic authentication, only when both are given
// timeoutSeconds limit for connecting and for every stall while sending or
//                receiving; 0 or less means 30 seconds. The whole call ends
//                within kTotalTimeoutFactor times that limit.
// location       out: the value of the last Location header
// statusText     out: "200 OK" and the like once the whole response arrived,
//                or the numbered error text of the step that failed ("711
//                ..."). A body cut short (the peer closed or stalled, the
//                total time ran out, or it passed kMaxResponseBodyBytes)
//                keeps "713 ..." here while the other out-arguments and the
//                result still receive what arrived.
// bodyBytes      out: the body as received
//
// Returns "" when the request failed before a response arrived.
//
// Reading the answer. Header lines are bytes: a line ends at CR LF or at a
// bare LF wherever it stands, whatever bytes come before it, and ":", ";"
// and blanks are found as bytes; every text handed out keeps the bytes as
// sent. A line that begins with a blank or a tab continues the header before
// it and is read unfolded, joined by one blank. The status text, the
// Set-Cookie lines and the Location are those of the final answer's header
// block only: interim 1xx answers come before it and tell nothing, a line
// beginning "HTTP/" inside the block is a header like any other, and the
// trailer lines of a chunked body are no headers (no status, no cookie and
// no Location come from them).
//
// Redirects. 301, 302, 303, 307 and 308 answers with a Location to an http
// or https address are followed, up to 10; the request after one is made as
// browsers make it:
//   303                 a GET without a body, for every method but HEAD
//   301, 302            a POST becomes a GET without a body; GET, HEAD and
//                       PUT keep their method and their body
//   307, 308            the method and the body stay
// so a POST or a PUT never goes out without its body. The credentials, the
// cookies list and the caller's own Authorization and Cookie lines go only to
// the scheme, host and port of `url`. With cookie handling on, every request
// carries one Cookie field: the cookies earlier answers from its host set,
// then the caller's of other names (a hop's cookie replaces the caller's of
// the same name). A Cookie line the caller writes itself replaces that field
// on the requests to the first host.
Text WebRequest(const Text& url, int method = 0, const Text& data = "", Text* cookies = nullptr,
                Text* newCookies = nullptr, const Text& extraHeaders = "",
                Text* responseHeaders = nullptr, bool noRedirect = false,
                const Text& serverUser = "", const Text& serverPassword = "",
                const Text& proxy = "", const Text& proxyUser = "", const Text& proxyPassword = "",
                int timeoutSeconds = 0, Text* location = nullptr, Text* statusText = nullptr,
                ByteSet* bodyBytes = nullptr);

}  // namespace mvaddr
