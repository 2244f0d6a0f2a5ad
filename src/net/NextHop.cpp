/*
 * Derives the request after a redirect from the call's first request, the current one and its
 * answer. It resolves the Location, switches to a bodiless GET where the status calls for it, and
 * restores or strips credentials and private header lines by origin.
 */
#include "net/NextHop.h"

#include "net/HeaderBytes.h"
#include "net/RequestHeaderBlock.h"
#include "net/WebAddress.h"

namespace mvaddr {
namespace {

bool BecomesGet(long status, Method method) {
    // For example, a POST answered by 302 becomes a GET, while a PUT answered by 302 and a HEAD
    // answered by 303 keep their method.
    return (status == 303 && method != Method::Head) ||
           ((status == 301 || status == 302) && method == Method::Post);
}

}  // namespace

bool IsFollowedRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<Request> NextHop(const Request& first, const Request& current, const Answer& answer) {
    // An empty Location leads nowhere, as libcurl reads it.
    if (!IsFollowedRedirect(answer.status) || !answer.location ||
        TrimWhitespace(*answer.location).empty()) {
        return std::nullopt;
    }
    std::optional<std::string> target = ResolveLocation(current.address, *answer.location);
    if (!target) {
        return std::nullopt;
    }
    Request next = current;
    next.address = std::move(*target);
    if (BecomesGet(answer.status, current.method)) {
        next.method = Method::Get;
        next.body.clear();
        next.bodyDropped = true;
    }
    const bool firstOrigin = OriginOf(next.address) == OriginOf(first.address);
    next.server = firstOrigin ? first.server : Credentials{};
    // The block is always rebuilt from the first request's block, not the current one, so lines
    // stripped on a foreign hop come back when a later hop returns to the first origin.
    next.headerBlock = firstOrigin ? first.headerBlock : WithoutPrivateLines(first.headerBlock);
    if (next.bodyDropped) {
        next.headerBlock = WithoutBodyLines(next.headerBlock);
    }
    return next;
}

}  // namespace mvaddr
