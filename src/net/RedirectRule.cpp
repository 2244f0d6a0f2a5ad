/*
 * Picks the redirect statuses that are followed and the method and body of the request after each.
 */
#include "net/RedirectRule.h"

namespace mvaddr {
namespace {

constexpr int kGet = 0;
constexpr int kPost = 1;
constexpr int kHead = 2;

}  // namespace

bool IsFollowedRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

NextRequest NextRequestAfter(long status, int method) {
    // A PUT after a 302 matches neither test, so it keeps PUT and its body.
    const bool becomesGet =
        (status == 303 && method != kHead) || ((status == 301 || status == 302) && method == kPost);
    return becomesGet ? NextRequest{kGet, false} : NextRequest{method, true};
}

}  // namespace mvaddr
