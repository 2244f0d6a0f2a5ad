/*
 * Checks a pattern in one pass. Run calls Token until the end, and each token consumes itself and
 * its arguments. Three pieces of state are shared between tokens: quantifiable_ says whether the
 * last token may take a quantifier, openGroups_ stacks whether each open group is an atom, and
 * groups_ and highestReference_ count capturing groups and the largest \g{n}. The counts are
 * compared only at the end, so a forward reference passes.
 */
#include "TranslatedPatternGrammar.h"

#include <cstddef>
#include <vector>

#include "script/RegexDialect.h"

namespace {

using mvaddr::kLargestRepeatBound;

// Other ASCII characters stand for nothing alone and must be written as \x{...}.
bool IsPlain(char16_t c) {
    const bool asciiAlphanumeric =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return asciiAlphanumeric || (c >= 0x80 && !surrogate);
}

bool IsClassEscapeLetter(char16_t c) {
    return c == u'd' || c == u'D' || c == u'w' || c == u'W' || c == u's' || c == u'S';
}

// Only uppercase hex digits: in "\x{1f}" the digits stop at "f", and the closing brace is then
// missing.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

class GrammarCheck {
  public:
    explicit GrammarCheck(std::u16string_view pattern) : pattern_(pattern) {}

    bool Run() {
        while (pos_ < pattern_.size()) {
            if (!Token()) {
                return false;
            }
        }
        // For example, "(a)\g{2}" fails because 2 exceeds the one group.
        return openGroups_.empty() && highestReference_ <= groups_;
    }

  private:
    // Gives NUL past the end; Take and Character also check the position, so a real NUL is not
    // confused with the end.
    char16_t Peek(std::size_t ahead = 0) const {
        return pos_ + ahead < pattern_.size() ? pattern_[pos_ + ahead] : u'\0';
    }

    bool Take(char16_t c) {
        if (Peek() != c || pos_ >= pattern_.size()) {
            return false;
        }
        ++pos_;
        return true;
    }

    // Digits, their number at most `largest`.
    bool Number(long largest, long* number) {
        const std::size_t from = pos_;
        *number = 0;
        for (; Peek() >= u'0' && Peek() <= u'9'; ++pos_) {
            *number = *number * 10 + (Peek() - u'0');
            // Stops as soon as the value passes the bound; no digit at all also gives false.
            if (*number > largest) {
                return false;
            }
        }
        return pos_ > from;
    }

    // One character: plain, or \x{...} of a character other than a surrogate.
    bool Character(long* value) {
        if (IsPlain(Peek()) && pos_ < pattern_.size()) {
            *value = pattern_[pos_++];
            return true;
        }
        if (!Take(u'\\') || !Take(u'x') || !Take(u'{')) {
            return false;
        }
        *value = 0;
        const std::size_t from = pos_;
        for (; HexValue(Peek()) >= 0; ++pos_) {
            *value = *value * 16 + HexValue(Peek());
            if (*value > 0x10FFFF) {
                return false;
            }
        }
        return pos_ > from && Take(u'}') && !(*value >= 0xD800 && *value <= 0xDFFF);
    }

    bool Token() {
        const char16_t c = Peek();
        // quantifiable_ is cleared first, so "a**" is refused; a lazy "?" is consumed by
        // Quantifier itself.
        if (c == u'*' || c == u'+' || c == u'?' || c == u'{') {
            const bool placed = quantifiable_;
            quantifiable_ = false;
            return placed && Quantifier();
        }
        // Only atoms set it again; anchors, "|" and "(" leave it false, so "^*" fails.
        quantifiable_ = false;
        switch (c) {
            case u'^':
            case u'$':
            case u'|':
                ++pos_;
                return true;
            case u'.':
                ++pos_;
                quantifiable_ = true;
                return true;
            case u'(':
                return OpenGroup();
            case u')':
                return CloseGroup();
            case u'[':
                quantifiable_ = true;
                return Class();
            case u'\\':
                return Escape();
            default:
                break;
        }
        long value = 0;
        quantifiable_ = true;
        return Character(&value);
    }

    // Accepts "{n}", "{n,}" and "{n,m}" with m at least n: "{3,2}" and "{,2}" fail.
    bool Quantifier() {
        if (Take(u'{')) {
            long min = 0;
            long max = 0;
            if (!Number(kLargestRepeatBound, &min)) {
                return false;
            }
            if (Take(u',') && Peek() != u'}' && (!Number(kLargestRepeatBound, &max) || max < min)) {
                return false;
            }
            if (!Take(u'}')) {
                return false;
            }
        } else {
            ++pos_;
        }
        Take(u'?');
        return true;
    }

    // Lookaheads push false and cannot be quantified; only a plain "(" counts as a capturing
    // group, and any other "(?" form is refused.
    bool OpenGroup() {
        ++pos_;
        bool atom = true;
        if (Take(u'?')) {
            const char16_t type = Peek();
            if (type != u':' && type != u'=' && type != u'!') {
                return false;
            }
            ++pos_;
            atom = type == u':';
        } else {
            ++groups_;
        }
        openGroups_.push_back(atom);
        return true;
    }

    bool CloseGroup() {
        if (openGroups_.empty()) {
            return false;
        }
        ++pos_;
        quantifiable_ = openGroups_.back();
        openGroups_.pop_back();
        return true;
    }

    // \b and \B leave quantifiable_ false; any other escape must be \x{...}, so "\n" fails at the
    // "x".
    bool Escape() {
        const char16_t letter = Peek(1);
        if (IsClassEscapeLetter(letter)) {
            pos_ += 2;
            quantifiable_ = true;
            return true;
        }
        if (letter == u'b' || letter == u'B') {
            pos_ += 2;
            return true;
        }
        if (letter == u'g') {
            pos_ += 2;
            long group = 0;
            if (!Take(u'{') || !Number(kLargestRepeatBound, &group) || group < 1 || !Take(u'}')) {
                return false;
            }
            highestReference_ = group > highestReference_ ? group : highestReference_;
            quantifiable_ = true;
            return true;
        }
        long value = 0;
        quantifiable_ = true;
        return Character(&value);
    }

    // "[]" is accepted as empty, "[z-a]" is refused, and a lone "-" is not a character.
    bool Class() {
        ++pos_;
        Take(u'^');
        while (!Take(u']')) {
            if (pos_ >= pattern_.size()) {
                return false;
            }
            if (Peek() == u'\\' && IsClassEscapeLetter(Peek(1))) {
                pos_ += 2;
                continue;
            }
            long from = 0;
            if (!Character(&from)) {
                return false;
            }
            long to = 0;
            if (Take(u'-') && (!Character(&to) || to < from)) {
                return false;
            }
        }
        return true;
    }

    std::u16string_view pattern_;
    std::size_t pos_ = 0;
    bool quantifiable_ = false;
    std::vector<bool> openGroups_;  // per open group: whether it is an atom
    long groups_ = 0;
    long highestReference_ = 0;
};

}  // namespace

bool KeepsToTranslatedGrammar(std::u16string_view pattern) {
    return GrammarCheck(pattern).Run();
}
