#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace mvaddr {

class JsonMembers;
class JsonValue;

// The elements of an array in order; a missing element is a hole that the
// JSON form writes as null.
using JsonArray = std::vector<JsonValue>;

enum class JsonKind : std::uint8_t { Missing, Null, Boolean, Number, String, Array, Object };

// The deepest nesting of arrays and objects a document may hold. Parsing and
// every setter refuse to go deeper, so the recursive walks over a document
// stay within the stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// One value of a JSON document: missing, null, a boolean, a number (which may
// be infinite after parsing a huge literal), a UTF-16 string, an array with
// holes, or an object whose members keep their insertion order. Values own
// their children; a deep copy is asked for explicitly.
class JsonValue {
  public:
    // A missing value.
    JsonValue();
    static JsonValue Null();
    explicit JsonValue(bool boolean);
    explicit JsonValue(double number);
    explicit JsonValue(std::u16string string);
    static JsonValue EmptyArray();
    static JsonValue EmptyObject();

    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(JsonValue&&) noexcept;
    JsonValue(const JsonValue&) = delete;
    JsonValue& operator=(const JsonValue&) = delete;
    ~JsonValue();

    JsonKind Kind() const { return static_cast<JsonKind>(data_.index()); }
    bool IsMissing() const { return Kind() == JsonKind::Missing; }
    // Missing or null: what a step cannot pass through.
    bool IsNullish() const { return Kind() <= JsonKind::Null; }

    // The accessors below may only be called on a value of their kind.
    bool Boolean() const { return std::get<bool>(data_); }
    double Number() const { return std::get<double>(data_); }
    const std::u16string& String() const { return std::get<std::u16string>(data_); }
    JsonArray& Array() { return *std::get<ArrayBox>(data_); }
    const JsonArray& Array() const { return *std::get<ArrayBox>(data_); }
    JsonMembers& Members() { return *std::get<MembersBox>(data_); }
    const JsonMembers& Members() const { return *std::get<MembersBox>(data_); }

    // Levels of arrays and objects: 0 for a plain value, 1 for a flat array.
    std::size_t Depth() const;

    // A separate deep copy as writing and parsing back its JSON form would
    // give: holes and numbers that are not finite become null, -0 becomes 0.
    JsonValue CloneThroughJson() const;

  private:
    struct NullTag {};
    using ArrayBox = std::unique_ptr<JsonArray>;
    using MembersBox = std::unique_ptr<JsonMembers>;
    // Alternatives in the order of JsonKind. Strings are held in place, as
    // most values of a document are short strings; containers are boxed.
    std::variant<std::monostate, NullTag, bool, double, std::u16string, ArrayBox, MembersBox> data_;
};

}  // namespace mvaddr
