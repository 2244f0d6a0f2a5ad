#pragma once

namespace mvaddr {

// The redirect statuses a call follows: 301, 302, 303, 307 and 308.
bool IsFollowedRedirect(long status);

// What the request after a redirect sends, as browsers do.
struct NextRequest {
    int method;      // WebRequest's numbers: 0 GET, 1 POST, 2 HEAD, 3 PUT
    bool keepsBody;  // false: the next request sends no body
};

// After a 303 every method but HEAD becomes a GET without a body. After a
// 301 or a 302 a POST becomes a GET without a body, while the other methods
// stay as they are with their body; 307 and 308 keep the method and the body.
// So a POST or a PUT never goes out without its body.
NextRequest NextRequestAfter(long status, int method);

}  // namespace mvaddr
