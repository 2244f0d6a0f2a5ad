/*
 * Writes a value as compact JSON into one growing UTF-16 string: WriteValue switches on the kind
 * and recurses into arrays and objects, WriteString copies unescaped runs whole, and WriteNumber
 * uses the script's number text. A missing value writes nothing at the top, null as an array
 * element, and is skipped with its name as an object member.
 */
#include "script/JsonWriter.h"

#include <cmath>
#include <string_view>

#include "script/JsonMembers.h"
#include "script/JsonNumberText.h"

namespace mvaddr {
namespace {

// Characters written as \u and four hex digits (besides those with a short
// escape): the C0 and C1 controls, DEL, and invisible formatting characters.
bool NeedsHexEscape(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) ||
           c == 0x70F || c == 0x17B4 || c == 0x17B5 || (c >= 0x200C && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           c >= 0xFFF0;
}

// Gives the letter written after the backslash for the seven characters with a two-character
// escape, and 0 for every other unit.
char16_t ShortEscape(char16_t c) {
    switch (c) {
        case u'"':
            return u'"';
        case u'\\':
            return u'\\';
        case u'\b':
            return u'b';
        case u'\t':
            return u't';
        case u'\n':
            return u'n';
        case u'\f':
            return u'f';
        case u'\r':
            return u'r';
        default:
            return 0;
    }
}

void WriteString(std::u16string_view string, std::u16string& out) {
    static constexpr char16_t kHexDigits[] = u"0123456789abcdef";
    out.push_back(u'"');
    // runStart marks the first unit not yet copied; plain units are passed over and copied later
    // as one run, so for a"b the run "a" goes out when the quote is met, then \", then "b" after
    // the loop.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < string.size(); ++i) {
        const char16_t c = string[i];
        const char16_t shortEscape = ShortEscape(c);
        if (shortEscape == 0 && !NeedsHexEscape(c)) {
            continue;
        }
        out.append(string.substr(runStart, i - runStart));
        // The escaped unit itself is stepped past so the next run does not copy it raw.
        runStart = i + 1;
        out.push_back(u'\\');
        if (shortEscape != 0) {
            out.push_back(shortEscape);
            continue;
        }
        out.push_back(u'u');
        for (int shift = 12; shift >= 0; shift -= 4) {
            out.push_back(kHexDigits[(c >> shift) & 0xF]);
        }
    }
    out.append(string.substr(runStart));
    out.push_back(u'"');
}

void WriteNumber(double number, std::u16string& out) {
    // NaN and the infinities have no JSON literal, so they are written null.
    if (!std::isfinite(number)) {
        out.append(u"null");
        return;
    }
    const std::string text = EcmaNumberText(number);
    out.append(text.begin(), text.end());
}

void WriteValue(const JsonValue& value, std::u16string& out) {
    switch (value.Kind()) {
        case JsonKind::Missing:
            return;
        case JsonKind::Null:
            out.append(u"null");
            return;
        case JsonKind::Boolean:
            out.append(value.Boolean() ? u"true" : u"false");
            return;
        case JsonKind::Number:
            WriteNumber(value.Number(), out);
            return;
        case JsonKind::String:
            WriteString(value.String(), out);
            return;
        case JsonKind::Array: {
            out.push_back(u'[');
            bool first = true;
            for (const JsonValue& element : value.Array()) {
                if (!first) {
                    out.push_back(u',');
                }
                first = false;
                // A hole keeps its place as null, so the indices of later elements stay as they
                // are.
                if (element.IsMissing()) {
                    out.append(u"null");
                } else {
                    WriteValue(element, out);
                }
            }
            out.push_back(u']');
            return;
        }
        case JsonKind::Object: {
            out.push_back(u'{');
            bool first = true;
            for (const auto& [name, member] : value.Members().Entries()) {
                // A member without a value is skipped before the comma is decided, so no stray
                // comma is written.
                if (member.IsMissing()) {
                    continue;
                }
                if (!first) {
                    out.push_back(u',');
                }
                first = false;
                WriteString(name, out);
                out.push_back(u':');
                WriteValue(member, out);
            }
            out.push_back(u'}');
            return;
        }
    }
}

}  // namespace

std::u16string WriteJson(const JsonValue& value) {
    std::u16string out;
    WriteValue(value, out);
    return out;
}

}  // namespace mvaddr
