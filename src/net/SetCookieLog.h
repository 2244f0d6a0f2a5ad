#pragma once

#include <ctime>
#include <vector>

#include "text/Text.h"

namespace mvaddr {

// The cookies the answers of one call set, hop by hop along its redirects, as
// the call hands them out (name=value, without hosts or paths). A cookie is
// told by its host and its name (CookieName): one that an answer sets
// replaces any of that host and name an earlier answer set, while two of one
// name in a single answer both stay, and so do those of one name from two
// hosts.
class SetCookieLog {
  public:
    // Adds the Set-Cookie values (attributes included) of one answer from
    // `host`, reading their expiry against `now`.
    void Add(const Text& host, const TextArray& setCookieValues, std::time_t now);

    // Every cookie set, in its order, joined by "; ".
    Text Cookies() const;
    // The same list for merging into the caller's list: a cookie that its
    // answer expired stands as "name=deleted", so that it leaves the merged
    // list and takes the caller's of that name with it.
    Text CookiesToMerge() const;
    // `callerCookies` (entries separated by ";") without the entries whose
    // name answers from `host` have set, expired or not: those are the
    // answers' now. The entries kept stay byte for byte.
    Text CallerCookiesFor(const Text& host, const Text& callerCookies) const;

  private:
    struct Entry {
        Text host;
        Text name;
        Text cookie;
        bool expired;
    };
    // Every cookie joined by "; ", an expired one as "name=deleted" when asked.
    Text Joined(bool expiredAsDeleted) const;

    std::vector<Entry> entries_;
};

}  // namespace mvaddr
