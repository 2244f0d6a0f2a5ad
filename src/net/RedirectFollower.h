#pragma once

#include "net/HopCookies.h"
#include "text/Text.h"

namespace mvaddr {

class CurlRequest;

// What a call asked for, as far as the requests after its redirects need it.
struct CallRequest {
    int method;  // 0 GET, 1 POST, 2 HEAD, 3 PUT, anything else GET
    const Text& data;
    const Text* cookies;  // nullptr: no cookie handling
    const Text& extraHeaders;
    const Text& serverUser;
    const Text& serverPassword;
};

// Follows a call's redirects hop by hop on one CurlRequest, up to ten of them.
// The request after a redirect takes its method and body from the redirect's
// status (NextRequestAfter). The caller's credentials, its cookie list and its
// own Authorization and Cookie lines go only to the scheme, host and port the
// call was made to. With cookie handling on, each request carries one Cookie
// field: the cookies that earlier answers from its host set, then the
// caller's of other names.
class RedirectFollower {
  public:
    enum class Next {
        Final,    // the answer is the call's final one
        Follow,   // the request is set up for the next hop
        TooMany,  // a redirect past the tenth
    };

    // `request` is set up for the call's first request and not yet sent.
    RedirectFollower(CurlRequest& request, const CallRequest& call);

    // After an exchange that received a whole answer: tells whether it is the
    // final one, or sets the request up for the next hop. A redirect to an
    // address that is not http or https is not followed.
    Next AfterAnswer();

    // The cookies the answers set so far, the final one's once
    // AddFinalCookies has run.
    const HopCookies& Cookies() const { return cookies_; }
    void AddFinalCookies(const TextArray& cookies);

  private:
    bool SetUpNextHop(long status);

    CurlRequest& request_;
    const CallRequest& call_;
    const Text firstOrigin_;
    int method_;
    bool keepsBody_ = true;
    int redirects_ = 0;
    HopCookies cookies_;
};

}  // namespace mvaddr
