#pragma once

#include <ctime>
#include <string_view>

#include "text/Text.h"

namespace mvaddr {

// Reading the value of a Set-Cookie line ("a=1; Path=/; Max-Age=0") for what
// a call hands out. The cookie engine of the request keeps its own reading
// for what the requests send.

// The cookie it sets: name=value, the bytes up to the first ";", without
// blanks and tabs at either end.
Text CookieOfSetCookie(std::string_view value);

// True when its attributes expire the cookie at once (RFC 6265): a Max-Age of
// 0 or less, or, without a valid Max-Age, an Expires date at or before `now`.
// The last valid attribute of each name counts; names are read without regard
// to letter case; a date that cannot be read is ignored.
bool ExpiresAtOnce(std::string_view value, std::time_t now);

}  // namespace mvaddr
