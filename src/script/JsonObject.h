#pragma once

#include <memory>
#include <optional>

#include "script/ComScope.h"
#include "text/Text.h"

namespace mvaddr {

class JsonValue;

// Value-type codes of JsonObject::ValueType; Reset takes the first three.
inline constexpr int kJsonTypeNull = 0;  // null, or missing
inline constexpr int kJsonTypeObject = 4;
inline constexpr int kJsonTypeArray = 5;
inline constexpr int kJsonTypeNumber = 2;
inline constexpr int kJsonTypeString = 6;
inline constexpr int kJsonTypeOther = -1;  // true, false, or a path that cannot be followed

// One JSON document, read and written by path. A path is a plain member name
// followed by ".name", "[index]" or ["name as a JSON string"] steps; it is
// only ever followed, never run, and a path without that form selects
// nothing. Texts in and out are code page 936. Nothing throws: a failed
// operation gives "", 0 or false and leaves the document as it was.
//
// A copy shares the document with its source; MemberObject makes an
// independent one. An object belongs to the thread that made it, and holds
// one count of that thread's script-runtime initialisation while it lives.
class JsonObject {
  public:
    // A new object whose document is an empty object.
    JsonObject();
    // Shares the document of `other`, like Copy.
    JsonObject(const JsonObject& other);
    JsonObject& operator=(const JsonObject& other);
    ~JsonObject();

    // Gives up the document and the thread's count; every later getter gives
    // its empty result and every setter changes nothing.
    void Destroy();
    // A new object sharing this one's document.
    JsonObject Copy() const;
    // Replaces the document by the JSON text, or by null when it is not JSON;
    // true when the document is not null.
    bool Parse(const Text& text);
    // The document in the JSON form.
    Text ToText() const;
    // Makes the document an empty object.
    void Clear();
    // Sets the member to the value as a string; with `asObject`, to the value
    // parsed as JSON ("" standing for {}), and nothing when it does not parse.
    void SetMember(const Text& path, const Text& value, bool asObject = false);
    // Sets the member to the value parsed as JSON; nothing when it does not parse.
    void SetMemberRaw(const Text& path, const Text& value);
    // Sets the member to the number: exactly for an integer up to 2^53 in
    // magnitude, else rounded as "%.13g"; nothing when not finite.
    void SetMemberNumber(const Text& path, double number);
    // The member read as a number; 0 when missing.
    double MemberNumber(const Text& path) const;
    // The member in the JSON form; "" when missing.
    Text MemberJson(const Text& path) const;
    // The member as plain text, or in the JSON form; the path may begin with "[".
    Text MemberText(const Text& path, bool asJson = false) const;
    // A new, independent object holding a copy of the member (null when missing);
    // the path may begin with "[".
    JsonObject MemberObject(const Text& path) const;
    // Removes the member; an array element becomes a hole.
    void DeleteMember(const Text& path);
    // Members of an object or present elements of an array at the path (the
    // document for ""); 0 for anything else.
    int Count(const Text& path = "") const;
    // Appends the value (a string, or parsed JSON with `raw`) to the array at the
    // path (the document for ""), first replacing a value that is not an array
    // (an object included, whatever its members) by an empty array; nothing
    // when the target is missing or null.
    void Push(const Text& value, const Text& path = "", bool raw = false);
    // Element `index` of the array at the path (the document for "") as plain
    // text or in the JSON form; "" when missing.
    Text Item(int index, const Text& path = "", bool asJson = false) const;
    // Sets element `index` of the document, lengthening the array with holes;
    // nothing for a null document or a negative index.
    void SetItem(int index, const Text& value, bool raw = false);
    // Removes element `index` of the document array; a negative index counts from
    // the end.
    void RemoveItem(int index);
    // Makes the document null (0), an empty object (4) or an empty array (5).
    void Reset(int typeCode);
    // Makes the document the value as a string, or with `raw` the value parsed as
    // JSON (nothing when it does not parse).
    void Assign(const Text& value, bool raw = false);
    // Whether the member exists and is not null.
    bool HasMember(const Text& path) const;
    // The names of an object's members, each whole, or the indices of an
    // array's present elements, at the path (the document for "").
    TextArray MemberNames(const Text& path = "") const;
    // The kJsonType* code of the value at the path (the document for "").
    int ValueType(const Text& path = "") const;

  private:
    // Called by the constructor only: takes the thread's count and starts the
    // document as an empty object.
    void Init();

    std::shared_ptr<JsonValue> document_;
    std::optional<ComScope> com_;
};

}  // namespace mvaddr
