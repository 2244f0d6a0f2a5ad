#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mvaddr {

// Addresses as browsers send them. An address or a Location is written by
// people and servers with blanks, non-ASCII characters, backslashes and a
// fragment; what goes out in the request line is ASCII, without the fragment.

// `address` (UTF-8 bytes, or a Location's bytes as sent) in the form browsers
// send: tabs and line breaks dropped, blanks and control bytes trimmed at
// both ends, everything from the first "#" cut off; in the path and the query
// blanks, control bytes, bytes of 0x80 and above and a few characters that
// may not stand there (the path: " < > ` { }, the query: " < > ') become
// %XX, and a backslash before the query becomes "/" (as browsers read http
// and https addresses; "\\host" thus reads as "//host"). An existing %XX,
// and a "%" that begins none, stay as written. The authority (user, host,
// port) is left as it is.
std::string EncodeAddress(std::string_view address);

// An http or https address: encoded as EncodeAddress does, credentials
// written inside it left out, the host in small letters (a host outside
// ASCII mapped and in punycode, as browsers send it; no address when it has
// no such form). Path segments stay as
// written ("/a/../b"). Nothing for an address that is not http or https.
std::optional<std::string> WebAddressOf(std::string_view address);

// Where a Location leads from `base` (a WebAddressOf result), resolved as RFC
// 3986 says and encoded as EncodeAddress does; the fragment of either takes
// no part. Nothing when it leads to an address that is not http or https.
std::optional<std::string> ResolveLocation(const std::string& base, std::string_view location);

// Scheme, host and port of a WebAddressOf result ("http://h:80"); the port
// also when the address leaves it to the scheme.
std::string OriginOf(const std::string& address);

// The host of a WebAddressOf result, in small letters.
std::string HostOf(const std::string& address);

}  // namespace mvaddr
