#pragma once

#include <optional>

#include "net/Exchange.h"

namespace mvaddr {

// The redirect statuses a call follows: 301, 302, 303, 307 and 308.
bool IsFollowedRedirect(long status);

// The request that follows `answer` to `current`, or nothing when the answer
// is the call's final one: it is no followed redirect, has no Location or an
// empty one, or its Location leads to an address that is not http or https.
// `first` is the call's first request. The request after a redirect is made as browsers make
// it:
//   303        a GET without a body, for every method but HEAD
//   301, 302   a POST becomes a GET without a body; other methods stay, with
//              their body
//   307, 308   the method and the body stay
// Once the body is dropped, the caller's Content-Length and Transfer-Encoding
// lines go with it. The server credentials and the caller's Authorization,
// Cookie and Host lines go only to the scheme, host and port of `first`.
std::optional<Request> NextHop(const Request& first, const Request& current, const Answer& answer);

}  // namespace mvaddr
