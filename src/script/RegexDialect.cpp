#include "script/RegexDialect.h"

#include <cstddef>

namespace mvaddr {
namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The length of a brace quantifier "{n}", "{n,}" or "{n,m}" at `at`, or 0
// when the brace there is a plain character.
std::size_t BraceQuantifierLength(std::u16string_view pattern, std::size_t at) {
    std::size_t pos = at + 1;
    const auto skipDigits = [&] {
        const std::size_t from = pos;
        while (pos < pattern.size() && IsDigit(pattern[pos])) {
            ++pos;
        }
        return pos > from;
    };
    if (!skipDigits()) {
        return 0;
    }
    if (pos < pattern.size() && pattern[pos] == u',') {
        ++pos;
        skipDigits();
    }
    return pos < pattern.size() && pattern[pos] == u'}' ? pos + 1 - at : 0;
}

// The length of the quantifier at `at` with its lazy "?", or 0 for none.
std::size_t QuantifierLength(std::u16string_view pattern, std::size_t at) {
    const char16_t c = pattern[at];
    std::size_t length = c == u'*' || c == u'+' || c == u'?' ? 1 : 0;
    if (c == u'{') {
        length = BraceQuantifierLength(pattern, at);
    }
    if (length > 0 && at + length < pattern.size() && pattern[at + length] == u'?') {
        ++length;
    }
    return length;
}

// The position after the bracket class that opens at `at`. As in the
// language, the first "]" not escaped ends it, also straight after "[" or "[^".
std::size_t ClassEnd(std::u16string_view pattern, std::size_t at) {
    std::size_t pos = at + 1;
    if (pos < pattern.size() && pattern[pos] == u'^') {
        ++pos;
    }
    while (pos < pattern.size() && pattern[pos] != u']') {
        pos += pattern[pos] == u'\\' ? 2 : 1;
    }
    return pos + 1;
}

// Whether the group that opens at `at` is one the language has.
bool IsLanguageGroup(std::u16string_view pattern, std::size_t at) {
    const std::u16string_view rest = pattern.substr(at + 1);
    if (rest.starts_with(u'*')) {
        return false;
    }
    if (!rest.starts_with(u'?')) {
        return true;
    }
    return rest.size() > 1 && (rest[1] == u':' || rest[1] == u'=' || rest[1] == u'!');
}

}  // namespace

bool KeepsToRegexDialect(std::u16string_view pattern) {
    bool afterQuantifier = false;
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char16_t c = pattern[pos];
        if (const std::size_t length = QuantifierLength(pattern, pos)) {
            if (afterQuantifier) {
                return false;
            }
            afterQuantifier = true;
            pos += length;
            continue;
        }
        afterQuantifier = false;
        if (c == u'\\') {
            pos += 2;
        } else if (c == u'[') {
            pos = ClassEnd(pattern, pos);
        } else if (c == u'(') {
            if (!IsLanguageGroup(pattern, pos)) {
                return false;
            }
            // "(?" with its ":", "=" or "!" is one token: its "?" quantifies nothing.
            pos += pattern.substr(pos + 1).starts_with(u'?') ? 3 : 1;
        } else {
            ++pos;
        }
    }
    return true;
}

}  // namespace mvaddr
