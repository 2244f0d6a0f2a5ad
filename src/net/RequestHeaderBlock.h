#pragma once

#include "text/Text.h"

namespace mvaddr {

// The request's header block: the caller's lines (CR LF between them, none at
// the end) followed by the default lines the caller did not write itself,
// each ended by CR LF. A non-empty `cookies` list adds a Cookie line unless
// the caller wrote one. A `cookies` list holding CR or LF adds no line: such a
// list is refused before the block is built.
Text BuildRequestHeaderBlock(const Text& extraHeaders, const Text& cookies);

// Header lines (CR LF between them, or after each) without those that speak
// for the caller to the first scheme, host and port only (Authorization,
// Cookie, Host), for a request to another.
Text WithoutPrivateLines(const Text& lines);

// Header lines without those that describe a body (Content-Length,
// Transfer-Encoding), for a request whose body a redirect dropped.
Text WithoutBodyLines(const Text& lines);

// The values of the Cookie lines among header lines, joined by "; ".
Text CookieValuesOf(const Text& lines);

}  // namespace mvaddr
