#pragma once

#include <vector>

#include "text/Text.h"

namespace mvaddr {

// The cookies the answers of one call set, hop by hop along its redirects.
// A cookie is told by its name (the bytes before its first "="); one that an
// answer sets replaces any of the same name that an earlier answer set, while
// two of one name in a single answer both stay.
class HopCookies {
  public:
    // Adds the cookies (name=value) that one answer from `host` set.
    void Add(const Text& host, const TextArray& cookies);
    // The cookies set by answers from `host`, in their order, joined by "; ".
    Text SetBy(const Text& host) const;
    // Every cookie set, in its order, joined by "; ".
    Text All() const;

  private:
    struct Entry {
        Text host;
        Text name;
        Text cookie;
    };
    // Those set by answers from `host`, or all for nullptr, joined by "; ".
    Text Joined(const Text* host) const;

    std::vector<Entry> entries_;
};

// The Cookie field of a request after a redirect: the cookies hops set for
// its host, and after them the caller's own whose names they do not hold,
// merged as a call merges its cookie list. Only the caller's list when hops
// set none for that host.
Text CookieFieldAfterHops(const Text& hopCookies, const Text& callerCookies);

}  // namespace mvaddr
