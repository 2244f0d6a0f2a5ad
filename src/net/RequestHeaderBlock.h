#pragma once

#include "text/Text.h"

namespace mvaddr {

// The request's header block: the caller's lines (CR LF between them, none at
// the end) followed by the default lines the caller did not write itself,
// each ended by CR LF. A non-empty `cookies` list adds a Cookie line unless
// the caller wrote one. A `cookies` list holding CR or LF never goes out: the
// block then ends in a line without a colon, which the sender refuses.
Text BuildRequestHeaderBlock(const Text& extraHeaders, const Text& cookies);

}  // namespace mvaddr
