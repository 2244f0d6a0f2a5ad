/*
 * Translates one bracket class of the pattern language into the engine's syntax, reading members
 * one at a time, joining "a-b" pairs into ranges and writing character ranges with the surrogate
 * block cut out. The cursor must stand on "[" and is left after the matching "]"; a refused
 * escape, reversed range or missing "]" fails the class.
 */
#include "script/RegexDialectClass.h"

#include <algorithm>

namespace mvaddr {
namespace {

// The text never holds a surrogate, so their part of a range is left out.
constexpr char32_t kLastBeforeSurrogates = 0xD7FF;
constexpr char32_t kFirstAfterSurrogates = 0xE000;

// One member of a class: a character, or a class escape such as \d.
struct ClassAtom {
    // Set for an escape such as \d, when value holds its letter; otherwise value is the character
    // itself.
    bool isEscapeClass = false;
    char32_t value = 0;
};

bool ReadClassAtom(PatternCursor& cursor, ClassAtom* atom) {
    if (cursor.Peek() != u'\\') {
        *atom = {false, cursor.pattern[cursor.pos++]};
        return true;
    }
    const DialectEscape escape = ReadDialectEscape(cursor, EscapePlace::kInsideClass, 0);
    switch (escape.kind) {
        case DialectEscape::Kind::kCharacter:
            *atom = {false, escape.value};
            return true;
        case DialectEscape::Kind::kClass:
            *atom = {true, escape.value};
            return true;
        default:
            return false;
    }
}

void AppendRange(std::u16string& out, char32_t from, char32_t to) {
    // An empty piece, as splitting at the surrogates can leave, writes nothing.
    if (from > to) {
        return;
    }
    AppendEngineCharacter(out, from);
    if (to != from) {
        out += u'-';
        AppendEngineCharacter(out, to);
    }
}

// A range in the engine's syntax without the surrogates, which the engine
// refuses as characters.
void AppendRangeWithoutSurrogates(std::u16string& out, char32_t from, char32_t to) {
    // Example: D000-E100 (hex) becomes D000-D7FF and E000-E100; a range wholly below the
    // surrogates makes the second call's from exceed its to, so that call writes nothing.
    AppendRange(out, from, std::min(to, kLastBeforeSurrogates));
    AppendRange(out, std::max(from, kFirstAfterSurrogates), to);
}

void AppendAtom(std::u16string& out, const ClassAtom& atom) {
    if (atom.isEscapeClass) {
        out += u'\\';
        out += static_cast<char16_t>(atom.value);
    } else {
        AppendRangeWithoutSurrogates(out, atom.value, atom.value);
    }
}

}  // namespace

bool TranslateDialectClass(PatternCursor& cursor, std::u16string& out) {
    ++cursor.pos;  // the "["
    out += u'[';
    if (cursor.Peek() == u'^') {
        ++cursor.pos;
        out += u'^';
    }
    while (!cursor.AtEnd() && cursor.Peek() != u']') {
        ClassAtom first;
        if (!ReadClassAtom(cursor, &first)) {
            return false;
        }
        // A "-" opens a range only when a member follows it; as the last unit or before "]" it is
        // a plain character, so [a-] holds "a" and "-".
        const bool range = cursor.Peek() == u'-' && cursor.pos + 1 < cursor.pattern.size() &&
                           cursor.Peek(1) != u']';
        if (!range) {
            AppendAtom(out, first);
            continue;
        }
        ++cursor.pos;  // the "-"
        ClassAtom last;
        if (!ReadClassAtom(cursor, &last)) {
            return false;
        }
        // With a class escape at either end there is no range, so both members and a plain "-" are
        // written apart.
        if (first.isEscapeClass || last.isEscapeClass) {
            AppendAtom(out, first);
            AppendEngineCharacter(out, u'-');
            AppendAtom(out, last);
        } else if (first.value > last.value) {
            return false;
        } else {
            AppendRangeWithoutSurrogates(out, first.value, last.value);
        }
    }
    if (cursor.AtEnd()) {
        return false;
    }
    ++cursor.pos;  // the "]"
    out += u']';
    return true;
}

}  // namespace mvaddr
