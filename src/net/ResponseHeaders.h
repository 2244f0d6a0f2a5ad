#pragma once

#include "text/Text.h"

namespace mvaddr {

// What the raw header block of the final response tells the caller.
struct ResponseHeaders {
    // The raw headers as sent, except that the name of each Set-Cookie line,
    // in any letter case, is written "Set-Cookie".
    Text headers;
    // The status line from its tenth character ("200 OK"); "" when no CR LF
    // follows that position.
    Text statusText;
    // The cookies the Set-Cookie lines set (name=value, trimmed) joined by
    // "; ", leaving out any that holds CR or LF.
    Text setCookies;
    // The value of the last "Location: " line, letter case ignored.
    bool hasLocation = false;
    Text location;
};

// Reads a raw header block (status line first, every line ended by CR LF).
// Gives the calling thread's event loop one turn per line.
ResponseHeaders ReadResponseHeaders(const Text& rawHeaders);

}  // namespace mvaddr
