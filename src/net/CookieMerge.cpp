/*
 * Folds a response's cookie list into the caller's. MergeCookies collects the new entries' names
 * with CookieName, appends each old entry whose name is still unseen and drops "=deleted" entries.
 * It then passes the "; "-joined text through RemoveDuplicateItems.
 */
#include "net/CookieMerge.h"

#include <string_view>
#include <unordered_set>

#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr std::string_view kDeletedMark = "=deleted";
constexpr std::string_view kEntrySeparator = "; ";

bool IsDeleted(const Text& entry) {
    return entry.ends_with(kDeletedMark);
}

// Drops `count` bytes from the end; a shorter text becomes empty.
Text CutEnd(const Text& text, std::size_t count) {
    // For example, "a=1; " (5 bytes) cut by 2 gives "a=1".
    return text.size() > count ? text.substr(0, text.size() - count) : Text();
}

}  // namespace

Text MergeCookies(Text& cookies, Text& newCookies) {
    cookies = RemoveBlanks(cookies);
    newCookies = RemoveBlanks(newCookies);

    // Every new entry is kept, even two sharing a name; only identical repeats are dropped, at the
    // end.
    TextArray merged = SplitText(newCookies, ";");
    std::unordered_set<Text> names;
    for (const Text& entry : merged) {
        names.insert(CookieName(entry));
    }
    for (const Text& old : SplitText(cookies, ";")) {
        // Old entries added earlier in this loop count too: the first of two
        // old entries with one name wins.
        if (names.insert(CookieName(old)).second) {
            merged.push_back(old);
        }
    }

    Text joined;
    for (const Text& entry : merged) {
        if (!IsDeleted(entry)) {
            joined += entry;
            joined += kEntrySeparator;
        }
    }
    // Blanks were removed above, so no entry holds "; " and splitting at it recovers the entries
    // exactly; new "a=1;a=1" ends as "a=1".
    cookies = RemoveDuplicateItems(CutEnd(joined, kEntrySeparator.size()), Text(kEntrySeparator));
    return cookies;
}

Text CookieName(const Text& entry) {
    const int equals = FindText(entry, "=");
    // FindText counts from 1: in "sid=42" it finds 4, so LeftBytes keeps "sid".
    return TrimBlanks(equals == -1 ? entry : LeftBytes(entry, equals - 1));
}

bool HasCookieName(const TextArray& entries, const Text& name) {
    for (const Text& entry : entries) {
        if (CookieName(entry) == name) {
            return true;
        }
    }
    return false;
}

Text RemoveDuplicateItems(const Text& text, const Text& separator) {
    std::unordered_set<Text> accepted;
    Text result;
    for (const Text& item : SplitText(text, separator)) {
        if (accepted.insert(item).second) {
            result += item;
            result += separator;
        }
    }
    return CutEnd(result, separator.size());
}

int FindItem(const TextArray& items, const Text& item) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item) {
            // Positions count from 1.
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

}  // namespace mvaddr
