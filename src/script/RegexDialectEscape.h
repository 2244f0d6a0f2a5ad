#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mvaddr {

// A place in a pattern being read, in UTF-16 units.
struct PatternCursor {
    std::u16string_view pattern;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= pattern.size(); }
    // The unit `ahead` units on, or 0 past the end.
    char16_t Peek(std::size_t ahead = 0) const {
        return pos + ahead < pattern.size() ? pattern[pos + ahead] : u'\0';
    }
};

// What one escape of the pattern language stands for.
struct DialectEscape {
    enum class Kind {
        kCharacter,      // `value` is the character
        kClass,          // `value` is the letter of \d \D \w \W \s \S
        kWordBoundary,   // `value` is the letter of \b \B
        kBackReference,  // `value` is the group number
        kRefused,        // the language refuses it, or its reading is uncertain
    };
    Kind kind = Kind::kRefused;
    char32_t value = 0;
};

// Where an escape stands: inside a bracket class \b is a backspace, and digits
// are never back-references.
enum class EscapePlace { kOutsideClass, kInsideClass };

// Reads the escape whose backslash is at the cursor and moves past it, by the
// language's rules: a letter without a meaning of its own is the letter, \x
// takes exactly two hex digits and \u exactly four (else the letter itself),
// \c a letter (else it is the letter c), digits name a group of the
// `groupCount` the pattern has or are an octal escape.
DialectEscape ReadDialectEscape(PatternCursor& cursor, EscapePlace place, int groupCount);

// Whether `c` is a UTF-16 surrogate: no text the object searches holds one,
// and the engine refuses them in its patterns.
inline bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Appends character `c` (no surrogate) to an engine pattern as a plain
// character: letters, digits and non-ASCII characters as they are, every
// other character as \x{...}, which means that character both in and out of
// a bracket class.
void AppendEngineCharacter(std::u16string& out, char32_t c);

}  // namespace mvaddr
