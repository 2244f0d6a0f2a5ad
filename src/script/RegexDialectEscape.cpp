#include "script/RegexDialectEscape.h"

#include "script/CodeUnitDigits.h"

namespace mvaddr {
namespace {

using Kind = DialectEscape::Kind;

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsOctalDigit(char16_t c) {
    return c >= u'0' && c <= u'7';
}

bool IsClassEscapeLetter(char16_t c) {
    return c == u'd' || c == u'D' || c == u'w' || c == u'W' || c == u's' || c == u'S';
}

// The character of \f, \n, \r, \t and \v (the vertical tab only); 0 for any
// other letter.
char32_t CharacterOfLetterEscape(char16_t letter) {
    static constexpr struct {
        char16_t letter;
        char32_t character;
    } kEscapes[] = {{u'f', 0x0C}, {u'n', 0x0A}, {u'r', 0x0D}, {u't', 0x09}, {u'v', 0x0B}};
    for (const auto& escape : kEscapes) {
        if (escape.letter == letter) {
            return escape.character;
        }
    }
    return 0;
}

DialectEscape Character(char32_t c) {
    return {Kind::kCharacter, c};
}

// \x and \u with `digits` hex digits after the letter at the cursor; the
// letter alone when fewer follow.
DialectEscape ReadHexEscape(PatternCursor& cursor, std::size_t digits) {
    char32_t value = 0;
    for (std::size_t i = 1; i <= digits; ++i) {
        const int digit = HexDigitValue(cursor.Peek(i));
        if (digit < 0) {
            return Character(cursor.pattern[cursor.pos++]);
        }
        value = value * 16 + static_cast<char32_t>(digit);
    }
    cursor.pos += digits + 1;
    return Character(value);
}

// An octal escape from the digit at the cursor: up to three digits when the
// first is 0 to 3, up to two when it is 4 to 7, so the value stays below 256
// (\400 is octal 40 and then the digit 0).
DialectEscape ReadOctalEscape(PatternCursor& cursor) {
    const std::size_t longest = cursor.Peek() <= u'3' ? 3 : 2;
    char32_t value = 0;
    for (std::size_t taken = 0; taken < longest && IsOctalDigit(cursor.Peek()); ++taken) {
        value = value * 8 + (cursor.Peek() - u'0');
        ++cursor.pos;
    }
    return Character(value);
}

// Digits after a backslash outside a class, from 1 to 9 first. They name a
// group when their number is one of the pattern's groups (wherever the group
// stands); otherwise an octal escape, and 8 and 9 the digit itself. When a
// shorter part of the digits would name a group, the language's readings part
// ways (that group and then digits, or an octal escape): refused.
DialectEscape ReadDecimalEscape(PatternCursor& cursor, int groupCount) {
    std::size_t length = 0;
    long number = 0;
    while (IsDecimalDigit(cursor.Peek(length))) {
        if (number <= groupCount) {
            number = number * 10 + (cursor.Peek(length) - u'0');
        }
        ++length;
    }
    if (number <= groupCount) {
        cursor.pos += length;
        return {Kind::kBackReference, static_cast<char32_t>(number)};
    }
    if (cursor.Peek() - u'0' <= groupCount) {
        return {};
    }
    if (IsOctalDigit(cursor.Peek())) {
        return ReadOctalEscape(cursor);
    }
    return Character(cursor.pattern[cursor.pos++]);
}

// \c and a letter is that letter's control character; before anything else
// the c is a plain letter and the next character is read on its own.
DialectEscape ReadControlEscape(PatternCursor& cursor) {
    const char16_t letter = cursor.Peek(1);
    if (IsAsciiLetter(letter)) {
        cursor.pos += 2;
        return Character(letter % 32);
    }
    ++cursor.pos;
    return Character(u'c');
}

}  // namespace

DialectEscape ReadDialectEscape(PatternCursor& cursor, EscapePlace place, int groupCount) {
    ++cursor.pos;  // the backslash
    if (cursor.AtEnd()) {
        return {};
    }
    const char16_t c = cursor.Peek();
    const bool inClass = place == EscapePlace::kInsideClass;
    if (const char32_t control = CharacterOfLetterEscape(c)) {
        ++cursor.pos;
        return Character(control);
    }
    if (IsClassEscapeLetter(c)) {
        ++cursor.pos;
        return {Kind::kClass, c};
    }
    if (c == u'b' || c == u'B') {
        // Word boundaries; in a class \b is a backspace and \B the letter.
        ++cursor.pos;
        if (inClass) {
            return Character(c == u'b' ? 0x08 : c);
        }
        return {Kind::kWordBoundary, c};
    }
    if (c == u'x' || c == u'u') {
        return ReadHexEscape(cursor, c == u'x' ? 2 : 4);
    }
    if (c == u'c') {
        return ReadControlEscape(cursor);
    }
    if (c == u'0' || (inClass && IsOctalDigit(c))) {
        return ReadOctalEscape(cursor);
    }
    if (IsDecimalDigit(c) && !inClass) {
        return ReadDecimalEscape(cursor, groupCount);
    }
    // Every other character, letters included, stands for itself.
    ++cursor.pos;
    return Character(c);
}

void AppendEngineCharacter(std::u16string& out, char32_t c) {
    const bool asciiAlphanumeric =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    if (asciiAlphanumeric || c >= 0x80) {
        out += static_cast<char16_t>(c);
        return;
    }
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += u"\\x{";
    out += kHex[(c >> 4) & 0xF];
    out += kHex[c & 0xF];
    out += u'}';
}

}  // namespace mvaddr
