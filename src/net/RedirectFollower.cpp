/*
 * Drives a call's redirects on one CurlRequest: after each complete answer, AfterAnswer decides
 * whether to stop or rebuilds the request for the next hop. The first origin is captured at
 * construction, so the handle must already hold the call's first address by then. The method and
 * whether the body is kept carry over from hop to hop, and once the body is dropped it stays
 * dropped.
 */
#include "net/RedirectFollower.h"

#include "net/CurlRequest.h"
#include "net/RedirectRule.h"
#include "net/RequestHeaderBlock.h"
#include "net/ResponseHeaders.h"

namespace mvaddr {
namespace {

constexpr int kMaxRedirects = 10;

int KnownMethod(int method) {
    // Numbers outside 0 to 3 become 0, GET, which is the method OpenRequest sends for them.
    return method >= 0 && method <= 3 ? method : 0;
}

}  // namespace

RedirectFollower::RedirectFollower(CurlRequest& request, const CallRequest& call)
    : request_(request),
      call_(call),
      firstOrigin_(request.Origin()),
      method_(KnownMethod(call.method)) {}

RedirectFollower::Next RedirectFollower::AfterAnswer() {
    const long status = request_.StatusCode();
    if (!IsFollowedRedirect(status) || !request_.RedirectTarget()) {
        return Next::Final;
    }
    // The limit is checked before the count rises, so ten redirects are followed and the eleventh
    // gives TooMany.
    if (redirects_ == kMaxRedirects) {
        return Next::TooMany;
    }
    if (call_.cookies != nullptr) {
        // Cookies are recorded under the host that answered, before SetUpNextHop moves the handle
        // to the redirect target.
        cookies_.Add(request_.Host(), ParseResponseHeaders(request_.RawHeaders()).cookies);
    }
    if (!SetUpNextHop(status)) {
        return Next::Final;
    }
    ++redirects_;
    return Next::Follow;
}

void RedirectFollower::AddFinalCookies(const TextArray& cookies) {
    cookies_.Add(request_.Host(), cookies);
}

bool RedirectFollower::SetUpNextHop(long status) {
    if (!request_.SetRedirectAddress(*request_.RedirectTarget())) {
        return false;
    }
    const NextRequest next = NextRequestAfter(status, method_);
    method_ = next.method;
    keepsBody_ = keepsBody_ && next.keepsBody;

    const bool sameOrigin = request_.Origin() == firstOrigin_;
    const bool credentials =
        sameOrigin && !call_.serverUser.empty() && !call_.serverPassword.empty();
    Text cookieField;
    if (call_.cookies != nullptr) {
        cookieField = CookieFieldAfterHops(cookies_.SetBy(request_.Host()),
                                           sameOrigin ? *call_.cookies : Text());
    }
    const Text block = BuildRequestHeaderBlock(
        sameOrigin ? call_.extraHeaders : WithoutPrivateLines(call_.extraHeaders), cookieField);
    return request_.OpenRequest(method_, keepsBody_ ? call_.data : Text()) &&
           (credentials ? request_.SetServerCredentials(call_.serverUser, call_.serverPassword)
                        : request_.DropServerCredentials()) &&
           request_.SetHeaders(block);
}

}  // namespace mvaddr
