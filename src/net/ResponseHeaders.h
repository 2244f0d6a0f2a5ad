#pragma once

#include <optional>
#include <string_view>

#include "text/Text.h"

namespace mvaddr {

// What the raw header block of one answer tells the caller. The block is read
// as bytes: a line ends at CR LF or at a bare LF wherever it stands, and a
// line that begins with a blank or a tab continues the header before it (it
// is read unfolded, joined by one blank).
struct ResponseHeaders {
    // The raw headers as sent, except that the name of each Set-Cookie line,
    // in any letter case, is written "Set-Cookie".
    Text headers;
    // The status line from its tenth byte ("200 OK"); "" when the block holds
    // no line end.
    Text statusText;
    // The status code: the three digits after "HTTP/1.1 "; 0 when there are
    // none.
    long statusCode = 0;
    // The values of the Set-Cookie lines, attributes included, without blanks
    // and tabs at either end, in their order, leaving out any whose cookie
    // holds CR or LF.
    TextArray setCookieValues;
    // The cookies they set (name=value, as CookieOfSetCookie reads them).
    TextArray cookies;
    // The same cookies joined by "; ".
    Text setCookies;
    // The value of the last "Location: " line, letter case ignored.
    bool hasLocation = false;
    Text location;
    // Where a redirect leads: the value of the first Location header that
    // has one ("Location:" in any letter case, blanks after it or none),
    // without blanks and tabs at either end.
    std::optional<Text> redirectLocation;
};

// Reads a raw header block (status line first).
ResponseHeaders ParseResponseHeaders(const Text& rawHeaders);

// The status code of a status line ("HTTP/1.1 302 Found" gives 302): the
// three digits from its tenth byte; 0 when there are none.
long StatusCodeOfLine(std::string_view statusLine);

// Gives the calling thread's event loop one turn per line of a raw header
// block, as the final answer's headers are handed out.
void TurnEventLoopPerHeaderLine(const Text& rawHeaders);

}  // namespace mvaddr
