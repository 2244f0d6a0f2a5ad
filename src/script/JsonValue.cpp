/*
 * Builds values of each kind, measures how deeply arrays and objects nest, and makes the deep copy
 * a JSON round trip would give; both walks recurse through Array() and Members().Entries().
 */
#include "script/JsonValue.h"

#include <algorithm>
#include <cmath>

#include "script/JsonMembers.h"

namespace mvaddr {

// A default value holds std::monostate, the first alternative, so its kind is Missing.
JsonValue::JsonValue() = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue JsonValue::Null() {
    JsonValue value;
    value.data_ = NullTag{};
    return value;
}

JsonValue::JsonValue(bool boolean) : data_(boolean) {}

JsonValue::JsonValue(double number) : data_(number) {}

JsonValue::JsonValue(std::u16string string)
    : data_(std::in_place_type<std::u16string>, std::move(string)) {}

JsonValue JsonValue::EmptyArray() {
    JsonValue value;
    value.data_ = std::make_unique<JsonArray>();
    return value;
}

JsonValue JsonValue::EmptyObject() {
    JsonValue value;
    value.data_ = std::make_unique<JsonMembers>();
    return value;
}

// Example: [1,[2]] gives 2, as the inner array is 1 (its elements are 0) and the outer one adds 1
// to that; an empty array or object gives 1.
std::size_t JsonValue::Depth() const {
    std::size_t deepest = 0;
    if (Kind() == JsonKind::Array) {
        for (const JsonValue& element : Array()) {
            deepest = std::max(deepest, element.Depth());
        }
        return deepest + 1;
    }
    if (Kind() == JsonKind::Object) {
        for (const auto& [name, member] : Members().Entries()) {
            deepest = std::max(deepest, member.Depth());
        }
        return deepest + 1;
    }
    return 0;
}

JsonValue JsonValue::CloneThroughJson() const {
    switch (Kind()) {
        case JsonKind::Missing:
        case JsonKind::Null:
            return Null();
        case JsonKind::Boolean:
            return JsonValue(Boolean());
        case JsonKind::Number: {
            const double number = Number();
            // NaN and the infinities have no JSON form and are written as null, so the copy holds
            // null.
            if (!std::isfinite(number)) {
                return Null();
            }
            // -0 compares equal to 0 and becomes +0.0, as its written form "0" would parse back.
            return JsonValue(number == 0 ? 0.0 : number);
        }
        case JsonKind::String:
            return JsonValue(String());
        case JsonKind::Array: {
            JsonValue copy = EmptyArray();
            copy.Array().reserve(Array().size());
            for (const JsonValue& element : Array()) {
                // A hole is Missing, so it clones to null through the first case.
                copy.Array().push_back(element.CloneThroughJson());
            }
            return copy;
        }
        case JsonKind::Object: {
            JsonValue copy = EmptyObject();
            for (const auto& [name, member] : Members().Entries()) {
                // Members without a value are dropped, as the writer leaves them out.
                if (!member.IsMissing()) {
                    copy.Members().Set(name, member.CloneThroughJson());
                }
            }
            return copy;
        }
    }
    return JsonValue();
}

}  // namespace mvaddr
