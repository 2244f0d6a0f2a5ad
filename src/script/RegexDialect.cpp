#include "script/RegexDialect.h"

#include <cstddef>
#include <string>
#include <utility>

#include "script/CodeUnitDigits.h"
#include "script/RegexDialectClass.h"
#include "script/RegexDialectEscape.h"

namespace mvaddr {
namespace {

// The engine's own limits (250 nested groups, bounds up to
// kLargestRepeatBound), with room to spare for the nesting.
constexpr int kDeepestNesting = 200;

// The number of capturing groups: each "(" not followed by "?" outside a
// class. A backslash hides only the unit after it here, as no longer escape
// of the language holds "(", "[", "]" or a backslash.
int CountGroups(std::u16string_view pattern) {
    int groups = 0;
    bool inClass = false;
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        const char16_t c = pattern[pos];
        if (c == u'\\') {
            ++pos;
        } else if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
        } else if (c == u'(' && (pos + 1 == pattern.size() || pattern[pos + 1] != u'?')) {
            ++groups;
        }
    }
    return groups;
}

// A brace quantifier "{n}", "{n,}" or "{n,m}"; a length of 0 when the brace is
// a plain character. Numbers above kLargestRepeatBound are kept just above it.
struct BraceBounds {
    std::size_t length = 0;
    long min = 0;
    long max = -1;  // -1: no upper bound
};

BraceBounds ReadBraceBounds(const PatternCursor& cursor) {
    std::size_t at = 1;
    const auto readNumber = [&](long* number) {
        const std::size_t from = at;
        *number = 0;
        for (; IsDecimalDigit(cursor.Peek(at)); ++at) {
            if (*number <= kLargestRepeatBound) {
                *number = *number * 10 + (cursor.Peek(at) - u'0');
            }
        }
        return at > from;
    };
    BraceBounds bounds;
    if (!readNumber(&bounds.min)) {
        return {};
    }
    bounds.max = bounds.min;
    if (cursor.Peek(at) == u',') {
        ++at;
        if (!readNumber(&bounds.max)) {
            bounds.max = -1;
        }
    }
    if (cursor.Peek(at) != u'}') {
        return {};
    }
    bounds.length = at + 1;
    return bounds;
}

class Translator {
  public:
    explicit Translator(std::u16string_view pattern)
        : cursor_{pattern}, groupCount_(CountGroups(pattern)) {}

    std::optional<std::u16string> Translate() {
        // A ")" left over ends the reading early: a group never opened.
        if (!ReadDisjunction(0) || !cursor_.AtEnd()) {
            return std::nullopt;
        }
        return std::move(out_);
    }

  private:
    // What a term turned out to be: only atoms take a quantifier.
    enum class Term { kAtom, kAssertion, kRefused };

    // Alternatives up to a ")" or the end of the pattern.
    bool ReadDisjunction(int depth) {
        for (;;) {
            while (!cursor_.AtEnd() && cursor_.Peek() != u'|' && cursor_.Peek() != u')') {
                const Term term = ReadTerm(depth);
                if (term == Term::kRefused || (term == Term::kAtom && !ReadQuantifier())) {
                    return false;
                }
            }
            if (cursor_.AtEnd() || cursor_.Peek() != u'|') {
                return true;
            }
            ++cursor_.pos;
            out_ += u'|';
        }
    }

    // One assertion or atom. A quantifier where a term should start has
    // nothing to repeat; a brace that opens no quantifier, "}" and "]" are
    // plain characters.
    Term ReadTerm(int depth) {
        const char16_t c = cursor_.Peek();
        switch (c) {
            case u'^':
            case u'$':
                ++cursor_.pos;
                out_ += c;
                return Term::kAssertion;
            case u'.':
                ++cursor_.pos;
                out_ += c;
                return Term::kAtom;
            case u'*':
            case u'+':
            case u'?':
                return Term::kRefused;
            case u'{':
                if (ReadBraceBounds(cursor_).length > 0) {
                    return Term::kRefused;
                }
                break;
            case u'[':
                return TranslateDialectClass(cursor_, out_) ? Term::kAtom : Term::kRefused;
            case u'(':
                return ReadGroup(depth);
            case u'\\':
                return ReadEscape();
            default:
                break;
        }
        ++cursor_.pos;
        AppendCharacter(c);
        return Term::kAtom;
    }

    // A group: capturing, "(?:", or the lookaheads "(?=" and "(?!", which are
    // assertions. Every other "(?" is refused.
    Term ReadGroup(int depth) {
        if (depth >= kDeepestNesting) {
            return Term::kRefused;
        }
        Term kind = Term::kAtom;
        if (cursor_.Peek(1) == u'?') {
            const char16_t type = cursor_.Peek(2);
            if (type != u':' && type != u'=' && type != u'!') {
                return Term::kRefused;
            }
            kind = type == u':' ? Term::kAtom : Term::kAssertion;
            cursor_.pos += 3;
            out_ += u"(?";
            out_ += type;
        } else {
            ++cursor_.pos;
            out_ += u'(';
        }
        if (!ReadDisjunction(depth + 1) || cursor_.AtEnd()) {
            return Term::kRefused;
        }
        ++cursor_.pos;  // the ")"
        out_ += u')';
        return kind;
    }

    Term ReadEscape() {
        const DialectEscape escape =
            ReadDialectEscape(cursor_, EscapePlace::kOutsideClass, groupCount_);
        switch (escape.kind) {
            case DialectEscape::Kind::kCharacter:
                AppendCharacter(escape.value);
                return Term::kAtom;
            case DialectEscape::Kind::kClass:
                out_ += u'\\';
                out_ += static_cast<char16_t>(escape.value);
                return Term::kAtom;
            case DialectEscape::Kind::kWordBoundary:
                out_ += u'\\';
                out_ += static_cast<char16_t>(escape.value);
                return Term::kAssertion;
            case DialectEscape::Kind::kBackReference:
                out_ += u"\\g{";
                AppendNumber(escape.value);
                out_ += u'}';
                return Term::kAtom;
            case DialectEscape::Kind::kRefused:
                break;
        }
        return Term::kRefused;
    }

    // The quantifier after an atom, if one follows, with its lazy "?".
    bool ReadQuantifier() {
        if (cursor_.AtEnd()) {
            return true;
        }
        const char16_t c = cursor_.Peek();
        if (c == u'*' || c == u'+' || c == u'?') {
            ++cursor_.pos;
            out_ += c;
        } else if (c == u'{') {
            const BraceBounds bounds = ReadBraceBounds(cursor_);
            if (bounds.length == 0) {
                return true;
            }
            if (bounds.min > kLargestRepeatBound || bounds.max > kLargestRepeatBound ||
                (bounds.max >= 0 && bounds.min > bounds.max)) {
                return false;
            }
            cursor_.pos += bounds.length;
            AppendBounds(bounds);
        } else {
            return true;
        }
        if (!cursor_.AtEnd() && cursor_.Peek() == u'?') {
            ++cursor_.pos;
            out_ += u'?';
        }
        return true;
    }

    void AppendBounds(const BraceBounds& bounds) {
        out_ += u'{';
        AppendNumber(bounds.min);
        if (bounds.max != bounds.min) {
            out_ += u',';
            if (bounds.max >= 0) {
                AppendNumber(bounds.max);
            }
        }
        out_ += u'}';
    }

    void AppendNumber(long number) {
        for (const char c : std::to_string(number)) {
            out_ += static_cast<char16_t>(c);
        }
    }

    // A plain character outside a class. A surrogate can match nothing in
    // the text, as the empty class does.
    void AppendCharacter(char32_t c) {
        if (IsSurrogate(c)) {
            out_ += u"[]";
        } else {
            AppendEngineCharacter(out_, c);
        }
    }

    PatternCursor cursor_;
    int groupCount_;
    std::u16string out_;
};

}  // namespace

std::optional<std::u16string> TranslateRegexDialect(std::u16string_view pattern) {
    return Translator(pattern).Translate();
}

}  // namespace mvaddr
