/*
 * Reads JSON by recursive descent. Parser walks a UTF-16 view with one cursor, and ParseValue
 * dispatches on the next unit to the object, array, string, literal and number readers; each
 * advances the cursor and writes into a JsonValue owned by the caller. A reader returning false
 * aborts the whole parse and ParseDocument gives std::nullopt, so a partly filled value never
 * reaches the caller. Depth grows by one for each object or array entered and is checked against
 * kMaxJsonDepth, while scalars add no level. The view is not copied, so the text must outlive the
 * Parser; ParseJson uses a temporary Parser for this.
 */
#include "script/JsonParser.h"

#include <string>

#include "script/CodeUnitDigits.h"
#include "script/JsonMembers.h"
#include "script/JsonNumberText.h"

namespace mvaddr {
namespace {

class Parser {
  public:
    explicit Parser(std::u16string_view text) : text_(text) {}

    std::optional<JsonValue> ParseDocument() {
        JsonValue value;
        if (!ParseValue(value, 0)) {
            return std::nullopt;
        }
        SkipWhiteSpace();
        // Anything but white space after the value, such as a second value, makes the text not
        // JSON.
        if (pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

  private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    // At the end Peek gives u'\0', which ParseValue sends to ParseNumber, where it fails; a real
    // NUL unit in the text fails the same way.
    char16_t Peek() const { return AtEnd() ? u'\0' : text_[pos_]; }

    void SkipWhiteSpace() {
        while (!AtEnd()) {
            const char16_t c = text_[pos_];
            // Only these four units count as white space; any other, such as a form feed, ends the
            // skip and later fails the parse.
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') {
                return;
            }
            ++pos_;
        }
    }

    bool Consume(char16_t expected) {
        if (AtEnd() || text_[pos_] != expected) {
            return false;
        }
        ++pos_;
        return true;
    }

    bool ConsumeWord(std::u16string_view word) {
        // substr stops at the end of the text, so a cut-off word like "tru" compares unequal
        // instead of reading past it.
        if (text_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    bool ParseValue(JsonValue& out, std::size_t depth) {
        SkipWhiteSpace();
        switch (Peek()) {
            case u'{':
                // Only containers raise the depth; the reader checks it before consuming its
                // opening unit.
                return ParseObject(out, depth + 1);
            case u'[':
                return ParseArray(out, depth + 1);
            case u'"': {
                std::u16string string;
                if (!ParseString(string)) {
                    return false;
                }
                out = JsonValue(std::move(string));
                return true;
            }
            case u't':
                // The value is set before the word is checked; on a mismatch the whole parse
                // fails, so the early value is never kept.
                out = JsonValue(true);
                return ConsumeWord(u"true");
            case u'f':
                out = JsonValue(false);
                return ConsumeWord(u"false");
            case u'n':
                out = JsonValue::Null();
                return ConsumeWord(u"null");
            default:
                return ParseNumber(out);
        }
    }

    bool ParseObject(JsonValue& out, std::size_t depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        // Peek already showed the brace, so it is skipped without a check.
        ++pos_;  // the opening brace
        out = JsonValue::EmptyObject();
        JsonMembers& members = out.Members();
        SkipWhiteSpace();
        if (Consume(u'}')) {
            return true;
        }
        do {
            SkipWhiteSpace();
            std::u16string name;
            // A member must start with a quoted name, which also rejects a trailing comma as in
            // {"a":1,}.
            if (Peek() != u'"' || !ParseString(name)) {
                return false;
            }
            SkipWhiteSpace();
            if (!Consume(u':')) {
                return false;
            }
            JsonValue member;
            // The object's own depth is passed on, so a container nested inside it reaches depth +
            // 1.
            if (!ParseValue(member, depth)) {
                return false;
            }
            // Set keeps a repeated name in its first place with the later value.
            members.Set(std::move(name), std::move(member));
            SkipWhiteSpace();
        } while (Consume(u','));
        // Without a comma the next unit must close the object; anything else fails.
        return Consume(u'}');
    }

    bool ParseArray(JsonValue& out, std::size_t depth) {
        if (depth > kMaxJsonDepth) {
            return false;
        }
        ++pos_;  // the opening bracket
        out = JsonValue::EmptyArray();
        JsonArray& elements = out.Array();
        SkipWhiteSpace();
        if (Consume(u']')) {
            return true;
        }
        do {
            // Each element is read in place into a newly appended slot.
            elements.emplace_back();
            // A trailing comma, as in [1,], reaches ParseValue at ']' and fails in ParseNumber.
            if (!ParseValue(elements.back(), depth)) {
                return false;
            }
            SkipWhiteSpace();
        } while (Consume(u','));
        return Consume(u']');
    }

    // A string from its opening quote on; control characters must be escaped.
    bool ParseString(std::u16string& out) {
        ++pos_;  // the opening quote
        while (true) {
            const std::size_t runStart = pos_;
            // Plain units are copied a run at a time; a quote, a backslash or a control unit ends
            // the run.
            while (!AtEnd() && text_[pos_] != u'"' && text_[pos_] != u'\\' && text_[pos_] >= 0x20) {
                ++pos_;
            }
            out.append(text_.substr(runStart, pos_ - runStart));
            // An unterminated string, or a raw control unit such as a newline, fails.
            if (AtEnd() || text_[pos_] < 0x20) {
                return false;
            }
            // The quote or backslash is consumed here, and a backslash goes on to the escape.
            if (text_[pos_++] == u'"') {
                return true;
            }
            if (!ParseEscape(out)) {
                return false;
            }
        }
    }

    bool ParseEscape(std::u16string& out) {
        if (AtEnd()) {
            return false;
        }
        const char16_t c = text_[pos_++];
        switch (c) {
            case u'"':
            case u'\\':
            case u'/':
                out.push_back(c);
                return true;
            case u'b':
                out.push_back(u'\b');
                return true;
            case u'f':
                out.push_back(u'\f');
                return true;
            case u'n':
                out.push_back(u'\n');
                return true;
            case u'r':
                out.push_back(u'\r');
                return true;
            case u't':
                out.push_back(u'\t');
                return true;
            case u'u':
                return ParseHexUnit(out);
            // Any other escaped unit, such as \x or \', fails.
            default:
                return false;
        }
    }

    // Four hex digits after "\u": one UTF-16 unit, lone surrogates included.
    bool ParseHexUnit(std::u16string& out) {
        // With fewer than four units left the escape fails before any unit is read.
        if (text_.size() - pos_ < 4) {
            return false;
        }
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigitValue(text_[pos_++]);
            if (digit < 0) {
                return false;
            }
            // Example: "00e9" builds 0x00E9; four hex digits never exceed 0xFFFF, so the cast
            // loses nothing.
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        out.push_back(static_cast<char16_t>(unit));
        return true;
    }

    bool SkipDigits() {
        const std::size_t start = pos_;
        while (!AtEnd() && IsDecimalDigit(text_[pos_])) {
            ++pos_;
        }
        return pos_ > start;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool ParseNumber(JsonValue& out) {
        const std::size_t start = pos_;
        Consume(u'-');
        // A leading 0 must stand alone: "0.5" reads, "01" fails.
        if (Consume(u'0')) {
            if (IsDecimalDigit(Peek())) {
                return false;  // no leading zeros
            }
        } else if (!SkipDigits()) {
            return false;
        }
        // A point needs digits after it, so "1." fails; likewise "1e" and "1e+" fail below.
        if (Consume(u'.') && !SkipDigits()) {
            return false;
        }
        if (Consume(u'e') || Consume(u'E')) {
            if (!Consume(u'+')) {
                Consume(u'-');
            }
            if (!SkipDigits()) {
                return false;
            }
        }
        // The literal is copied unit by unit into a char string for ReadDecimalNumber.
        const std::string literal(text_.begin() + static_cast<std::ptrdiff_t>(start),
                                  text_.begin() + static_cast<std::ptrdiff_t>(pos_));
        // A literal beyond a double's range, such as 1e400, still reads, as an infinity.
        const std::optional<double> number = ReadDecimalNumber(literal);
        if (!number) {
            return false;
        }
        out = JsonValue(*number);
        return true;
    }

    std::u16string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(std::u16string_view text) {
    return Parser(text).ParseDocument();
}

}  // namespace mvaddr
