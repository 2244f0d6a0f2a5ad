/*
 * Keeps, in order, the cookies set along a call's hops, each told by its host and its name. Add
 * replaces the earlier entries of that host with the names an answer sets. Joined renders the
 * list, and CallerCookiesFor drops the caller entries that the answers now set.
 */
#include "net/SetCookieLog.h"

#include <unordered_set>

#include "net/CookieMerge.h"
#include "net/SetCookie.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr char kDeletedValue[] = "=deleted";

}  // namespace

void SetCookieLog::Add(const Text& host, const TextArray& setCookieValues, std::time_t now) {
    std::vector<Entry> added;
    std::unordered_set<Text> names;
    for (const Text& value : setCookieValues) {
        const Text cookie = CookieOfSetCookie(value);
        added.push_back({host, CookieName(cookie), cookie, ExpiresAtOnce(value, now)});
        names.insert(added.back().name);
    }
    // Erasing only after the whole answer is gathered keeps two same-named cookies of that answer.
    // An older one from this host goes, and the entries left keep their places before the new
    // ones.
    std::erase_if(entries_, [&host, &names](const Entry& entry) {
        return entry.host == host && names.count(entry.name) > 0;
    });
    entries_.insert(entries_.end(), added.begin(), added.end());
}

Text SetCookieLog::Cookies() const {
    return Joined(false);
}

Text SetCookieLog::CookiesToMerge() const {
    return Joined(true);
}

Text SetCookieLog::Joined(bool expiredAsDeleted) const {
    Text joined;
    for (const Entry& entry : entries_) {
        // The address test spots the first entry, which gets no separator.
        joined += &entry == &entries_.front() ? "" : "; ";
        joined += expiredAsDeleted && entry.expired ? entry.name + kDeletedValue : entry.cookie;
    }
    return joined;
}

Text SetCookieLog::CallerCookiesFor(const Text& host, const Text& callerCookies) const {
    std::unordered_set<Text> setHere;
    for (const Entry& entry : entries_) {
        if (entry.host == host) {
            setHere.insert(entry.name);
        }
    }
    Text kept;
    for (const Text& entry : SplitText(callerCookies, ";")) {
        if (setHere.count(CookieName(entry)) == 0) {
            // The first kept entry is trimmed of blanks. Later ones are rejoined with ";" alone,
            // so any blank after the separator in callerCookies stays with them.
            kept += kept.empty() ? TrimBlanks(entry) : ";" + entry;
        }
    }
    return kept;
}

}  // namespace mvaddr
