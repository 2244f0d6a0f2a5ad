#pragma once

#include "text/Text.h"

namespace mvaddr {

// The request's header block: the caller's lines (CR LF between them, none at
// the end) followed by the default lines the caller did not write itself,
// each ended by CR LF. A non-empty `cookies` list adds a Cookie line unless
// the caller wrote one. A `cookies` list holding CR or LF adds no line: such a
// list is refused before the block is built.
Text BuildRequestHeaderBlock(const Text& extraHeaders, const Text& cookies);

// The caller's header lines (CR LF between them) without those that carry
// credentials or cookies (Authorization, Cookie), for a request to a host
// other than the one the call was made to.
Text WithoutPrivateLines(const Text& extraHeaders);

}  // namespace mvaddr
