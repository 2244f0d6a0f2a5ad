/*
 * Turns a selected value, or nullptr for a missing value or failed lookup, into the text or number
 * an operation reads, by switching on the value's kind; arrays and objects go through the JSON
 * writer, so they read as their compact JSON form.
 */
#include "script/JsonReading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "script/JsonNumberText.h"
#include "script/JsonWriter.h"
#include "text/CodePage.h"

namespace mvaddr {

Text ReadAsText(const JsonValue* value) {
    if (value == nullptr) {
        return {};
    }
    switch (value->Kind()) {
        case JsonKind::Missing:
        case JsonKind::Null:
            return {};
        case JsonKind::Boolean:
            return value->Boolean() ? "true" : "false";
        case JsonKind::Number: {
            const double number = value->Number();
            // An infinite number, which parsing a huge literal can give, reads as "Infinity" or
            // "-Infinity".
            if (std::isinf(number)) {
                return number > 0 ? "Infinity" : "-Infinity";
            }
            return EcmaNumberText(number);
        }
        case JsonKind::String:
            return UnitsToText(value->String());
        case JsonKind::Array:
        case JsonKind::Object:
            return UnitsToText(WriteJson(*value));
    }
    return {};
}

double ReadAsNumber(const JsonValue* value) {
    if (value == nullptr) {
        return 0;
    }
    switch (value->Kind()) {
        case JsonKind::Number:
            return value->Number();
        case JsonKind::Boolean:
            return value->Boolean() ? 1 : 0;
        case JsonKind::String: {
            // A decimal number is plain ASCII; anything else reads as 0.
            const std::u16string& string = value->String();
            if (!std::all_of(string.begin(), string.end(), [](char16_t c) { return c < 0x80; })) {
                return 0;
            }
            // Only after the ASCII check may each unit be narrowed to a char: u"12" becomes "12"
            // and reads 12, while text ReadDecimalNumber does not accept gives 0.
            return ReadDecimalNumber(std::string(string.begin(), string.end())).value_or(0);
        }
        default:
            return 0;
    }
}

}  // namespace mvaddr
