#pragma once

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
    // The cookies the Set-Cookie lines set (name=value: the value up to its
    // first ";", without blanks and tabs at either end), in their order,
    // leaving out any that holds CR or LF.
    TextArray cookies;
    // The same cookies joined by "; ".
    Text setCookies;
    // The value of the last "Location: " line, letter case ignored.
    bool hasLocation = false;
    Text location;
};

// Reads a raw header block (status line first).
ResponseHeaders ParseResponseHeaders(const Text& rawHeaders);

// Reads the final answer's raw header block as ParseResponseHeaders does and
// gives the calling thread's event loop one turn per line.
ResponseHeaders ReadResponseHeaders(const Text& rawHeaders);

}  // namespace mvaddr
