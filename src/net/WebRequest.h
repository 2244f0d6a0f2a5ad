#pragma once

#include <cstddef>

#include "text/Text.h"

namespace mvaddr {

// The most of a response body a call receives (16 MiB). A longer answer is
// cut there and ends as a body cut short: its first 16 MiB are handed out
// with the read error "713 ..." as the status text.
inline constexpr std::size_t kMaxResponseBodyBytes = 16 * 1024 * 1024;

// The most redirects a call follows. One more ends the call as no response
// ("712 ...").
inline constexpr int kMaxRedirects = 10;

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
// url            http or https address (see Addresses below); credentials
//                written inside it, or inside the address of a redirect, are
//                never used
// method         0 GET, 1 POST, 2 HEAD, 3 PUT, anything else GET
// data           request body, sent as its bytes
// cookies        in and out; leaving it out (nullptr) switches cookie handling
//                off. When not empty it is sent in a Cookie header. Given,
//                even empty, it receives the merged cookie list, which holds
//                the cookies set by every answer along the redirects too; a
//                cookie an answer expired leaves it (see Cookies below).
//                A list holding CR or LF is refused with "710 ...".
// newCookies     out: the cookies the answers set are appended ("a=1; b=2"):
//                with cookie handling on, those of every hop in their order
//                (a later answer's cookie replaces one of the same name that
//                an earlier answer from the same host set); with it off,
//                those of the final answer.
// extraHeaders   the caller's header lines, CR LF between them; a
//                Content-Length line among them is not sent (see below)
// responseHeaders  out: the final answer's raw headers
// noRedirect     true: redirects are not followed (else up to kMaxRedirects;
//                see below)
// serverUser, serverPassword  Basic authentication, only when both are given
// proxy          host:port, or host alone for port 80; "" means no proxy at
//                all (see Proxies below)
// proxyUser, proxyPassword    proxy Basic authentication, only when both are given
// timeoutSeconds limit for connecting and for every stall while sending or
//                receiving; 0 or less means 30 seconds. The whole call ends
//                within kTotalTimeoutFactor times that limit.
// location       out: the value of the last Location header
// statusText     out: "200 OK" and the like once the whole answer arrived,
//                or the numbered error text of the step that failed ("711
//                ..."). A body cut short (the peer closed or stalled, the
//                total time ran out, or it passed kMaxResponseBodyBytes)
//                keeps "713 ..." here while the other out-arguments and the
//                result still receive what arrived.
// bodyBytes      out: the body as received
//
// Returns "" when the request failed before an answer arrived.
//
// The request carries the header block's lines and what HTTP itself needs
// (Host, Content-Length); libcurl adds no Accept, Expect or Proxy-Connection
// line of its own. The length a request states is always that of the body it
// carries: the caller's Content-Length lines (in any letter case, blanks
// before the colon or none) are left out, and the body's own length stands,
// so no byte goes out past the stated length and none is awaited beyond it.
//
// Proxies. A proxy named without a port is reached on port 80. A plain http
// address is asked of the proxy; an https one goes through a tunnel that the
// proxy opens on a CONNECT, which carries Host and, when both proxy
// credentials are given, Proxy-Authorization, and nothing of the header
// block. A proxy that answers the CONNECT with a status other than 2xx (407
// when it wants credentials) gives the call's answer: statusText receives
// its status ("407 Proxy Authentication Required") and responseHeaders its
// header block, while the result and bodyBytes are empty and neither
// cookies, newCookies nor location take anything of it, since it is the
// proxy's answer and not the site's. Cookies that redirects before it set
// are kept as with any answer.
//
// Addresses. The address, and the Location of a redirect, go out as browsers
// send them, the request line in ASCII: in the path and the query, blanks,
// control bytes and non-ASCII characters are percent-encoded as UTF-8 (the
// address is converted from code page 936 first; a Location's bytes are
// encoded as they came), and so are " < > (and ` { } in the path, ' in the
// query); an existing %XX stays as written; a backslash in the path is a
// slash; tabs and line breaks are dropped. The fragment (from the first "#")
// is never sent and takes no part in resolving a Location. A host name
// outside ASCII goes out in its ASCII (punycode) form, by the IDNA rules
// browsers use; a call's address whose host has none is a bad address
// ("701 ..."), and a redirect to one is not followed.
//
// Reading the answer. Header lines are bytes: a line ends at CR LF or at a
// bare LF wherever it stands, whatever bytes come before it, and ":", ";"
// and blanks are found as bytes; the headers handed out keep their bytes,
// each line ended by CR LF. A line that begins with a blank or a tab
// continues the header before it and is read unfolded, joined by one blank.
// The status text, the Set-Cookie lines and the Location are those of the
// final answer's header block only: interim 1xx answers come before it and
// tell nothing, a line beginning "HTTP/" inside the block is a header like
// any other, and the trailer lines of a chunked body are no headers (no
// status, no cookie and no Location come from them).
//
// Redirects. 301, 302, 303, 307 and 308 answers with a Location to an http
// or https address are followed, up to kMaxRedirects; one more ends the call
// with "712 ...". A redirect that is not followed (no Location, an empty one,
// one to another kind of address, or noRedirect) is the answer, however many
// came before. Once the headers of a redirect that will be followed are in,
// its body is neither awaited nor kept. The request after one is made as
// browsers make it:
//   303                 a GET without a body, for every method but HEAD
//   301, 302            a POST becomes a GET without a body; GET, HEAD and
//                       PUT keep their method and their body
//   307, 308            the method and the body stay
// so a POST or a PUT never goes out without its body; once a redirect drops
// the body, the caller's Content-Length and Transfer-Encoding lines go with
// it. The credentials and the caller's own Authorization, Cookie and Host
// lines go only to the scheme, host and port of `url`.
//
// Cookies. With cookie handling on, libcurl's cookie engine keeps the cookies
// the answers set, as a careful client does: by host (that host alone unless
// a Domain attribute widens it) and path, a Secure one only over https, an
// expired one (Max-Age of 0 or less, or an Expires date past) dropped. Every
// request carries one Cookie field: the engine's cookies for its address
// (at most 150 of them and about 8 KB, as the engine caps them), then, to
// the scheme, host and port of `url` only, the caller's (its list, or its
// own Cookie lines when it wrote any) without those whose names answers from
// that host have set since. Values go out byte for byte.
Text WebRequest(const Text& url, int method = 0, const Text& data = "", Text* cookies = nullptr,
                Text* newCookies = nullptr, const Text& extraHeaders = "",
                Text* responseHeaders = nullptr, bool noRedirect = false,
                const Text& serverUser = "", const Text& serverPassword = "",
                const Text& proxy = "", const Text& proxyUser = "", const Text& proxyPassword = "",
                int timeoutSeconds = 0, Text* location = nullptr, Text* statusText = nullptr,
                ByteSet* bodyBytes = nullptr);

}  // namespace mvaddr
