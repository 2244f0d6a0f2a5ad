#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/JsonValue.h"

namespace mvaddr {

// A path that selects a value inside a document: a plain member name (letters
// of any script, digits, "_" and "$", not beginning with a digit), then any
// number of steps ".name", "[index]" or ["any name as a JSON string"]. A path
// is only ever followed, never run. Each step comes down to a key: a member
// name of an object, or, when it is a canonical decimal index, an element of
// an array.
class JsonPath {
  public:
    // The path, or std::nullopt when the text does not have the form.
    // `bracketFirst` lets the first step be a bracket step.
    static std::optional<JsonPath> Read(std::u16string_view text, bool bracketFirst);
    // A path of one key, for the operations that take an element index.
    static JsonPath OfKey(std::u16string key);

    std::size_t Length() const { return keys_.size(); }

    // What following the path from `root` found.
    struct Lookup {
        // A step ran through a missing or null value.
        bool failed = false;
        // The value found; nullptr when it is missing (or the lookup failed).
        const JsonValue* value = nullptr;
    };
    Lookup Follow(const JsonValue& root) const;
    // The value found, for changing it in place; nullptr when missing.
    JsonValue* Find(JsonValue& root) const;

    // The place the last step names, made when an object lacks the member or
    // an array is too short (the gap left as holes). nullptr when an earlier
    // step does not lead to an array or object, when the last key does not
    // fit the container (a name on an array), or when the array would have to
    // grow by more than kMaxArrayGrowth elements.
    JsonValue* Place(JsonValue& root) const;

    // Removes the member the path names; an array element becomes a hole.
    // Nothing happens when it is missing.
    void Delete(JsonValue& root) const;

    // How far one setter may lengthen an array past its end.
    static constexpr std::size_t kMaxArrayGrowth = std::size_t{1} << 20;

  private:
    explicit JsonPath(std::vector<std::u16string> keys) : keys_(std::move(keys)) {}
    // The container the last step works on, or nullptr.
    JsonValue* Parent(JsonValue& root) const;

    std::vector<std::u16string> keys_;
};

}  // namespace mvaddr
