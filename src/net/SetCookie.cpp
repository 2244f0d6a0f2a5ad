/*
 * Reads a Set-Cookie value. The cookie is the trimmed text before the first ";", and each later
 * ";"-separated attribute is split at its first "=". Max-Age and Expires each give an optional
 * verdict, with the last readable one of each name counting, and a readable Max-Age decides over
 * any Expires.
 */
#include "net/SetCookie.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "net/HeaderBytes.h"

namespace mvaddr {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A Max-Age value: an optional "-" and digits; nothing for any other.
// Whether it is 0 or less is all that counts, so its size does not matter.
std::optional<bool> MaxAgeExpires(std::string_view value) {
    const bool negative = value.starts_with('-');
    const std::string_view digits = value.substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return std::nullopt;
    }
    // A negative value or all zeros expires at once, so "-5" and "000" give true and "30" gives
    // false, while "" and "1a" give nothing.
    return negative || digits.find_first_not_of('0') == std::string_view::npos;
}

std::optional<bool> ExpiresExpires(std::string_view value, std::time_t now) {
    const std::time_t date = curl_getdate(std::string(value).c_str(), nullptr);
    // curl_getdate gives -1 for a date it cannot read, and the earlier verdict then stands.
    if (date == -1) {
        return std::nullopt;
    }
    return date <= now;
}

bool IsAttribute(std::string_view name, std::string_view attribute) {
    // Equal sizes plus the case-free prefix test make a whole-name match, so "max-ages" is not
    // "max-age".
    return name.size() == attribute.size() && BeginsWithIgnoringCase(name, attribute);
}

}  // namespace

Text CookieOfSetCookie(std::string_view value) {
    return TrimWhitespace(value.substr(0, value.find(';')));
}

bool ExpiresAtOnce(std::string_view value, std::time_t now) {
    std::optional<bool> byMaxAge;
    std::optional<bool> byExpires;
    std::size_t at = value.find(';');
    while (at != std::string_view::npos) {
        const std::size_t end = value.find(';', at + 1);
        // With no later ";", end is npos and end - at - 1 wraps to a huge count, so substr takes
        // the rest of the value and the loop then stops.
        const std::string_view attribute = value.substr(at + 1, end - at - 1);
        at = end;
        const std::size_t equals = attribute.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const Text name = TrimWhitespace(attribute.substr(0, equals));
        const Text text = TrimWhitespace(attribute.substr(equals + 1));
        if (IsAttribute(name, "max-age")) {
            const std::optional<bool> expires = MaxAgeExpires(text);
            byMaxAge = expires ? expires : byMaxAge;
        } else if (IsAttribute(name, "expires")) {
            const std::optional<bool> expires = ExpiresExpires(text, now);
            byExpires = expires ? expires : byExpires;
        }
    }
    // For "a=1; Max-Age=x; Expires=<past date>", Max-Age is unreadable, so the past date gives
    // true, and no readable attribute at all gives false.
    return byMaxAge ? *byMaxAge : byExpires.value_or(false);
}

}  // namespace mvaddr
