/*
 * Keeps the cookies that redirect answers set as host, name and whole-cookie entries in arrival
 * order, and joins them back into Cookie field text.
 */
#include "net/HopCookies.h"

#include <string_view>
#include <unordered_set>

#include "net/CookieMerge.h"
#include "net/HeaderBytes.h"

namespace mvaddr {
namespace {

Text NameOf(const Text& cookie) {
    // Without an "=", find gives npos, and substr then takes the whole cookie, trimmed, as its
    // name.
    return TrimWhitespace(std::string_view(cookie).substr(0, cookie.find('=')));
}

}  // namespace

void HopCookies::Add(const Text& host, const TextArray& cookies) {
    std::unordered_set<Text> names;
    for (const Text& cookie : cookies) {
        names.insert(NameOf(cookie));
    }
    // All of this answer's names are gathered before erasing, so only entries from earlier answers
    // are dropped, while two cookies of one name in this answer are both appended.
    std::erase_if(entries_, [&names](const Entry& entry) { return names.count(entry.name) > 0; });
    for (const Text& cookie : cookies) {
        entries_.push_back({host, NameOf(cookie), cookie});
    }
}

Text HopCookies::SetBy(const Text& host) const {
    return Joined(&host);
}

Text HopCookies::All() const {
    return Joined(nullptr);
}

Text HopCookies::Joined(const Text* host) const {
    Text joined;
    bool first = true;
    for (const Entry& entry : entries_) {
        if (host == nullptr || entry.host == *host) {
            joined += first ? "" : "; ";
            joined += entry.cookie;
            first = false;
        }
    }
    return joined;
}

Text CookieFieldAfterHops(const Text& hopCookies, const Text& callerCookies) {
    if (hopCookies.empty()) {
        return callerCookies;
    }
    Text merged = callerCookies;
    Text fresh = hopCookies;
    return MergeCookies(merged, fresh);
}

}  // namespace mvaddr
