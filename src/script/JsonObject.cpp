/*
 * Implements JsonObject on top of a shared JsonValue document. Path texts are turned into code
 * units and read as JsonPath steps; getters follow them, and setters place or delete a value at
 * them. A setter that adds a value first builds it (a string, or parsed JSON) and checks that its
 * depth below the document's top stays within kMaxJsonDepth before storing it. Copies share one
 * document_ through the shared_ptr, so a change made through one is seen by all, while each object
 * holds its own com_ scope from construction to Destroy. After Destroy the null document_ sends
 * the helpers down their empty paths, so setters change nothing.
 */
#include "script/JsonObject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "script/JsonMembers.h"
#include "script/JsonNumberText.h"
#include "script/JsonParser.h"
#include "script/JsonPath.h"
#include "script/JsonReading.h"
#include "script/JsonValue.h"
#include "script/JsonWriter.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

// A member path; `bracketFirst` also lets it begin with a bracket step.
std::optional<JsonPath> ReadPath(const Text& path, bool bracketFirst = false) {
    // Without `bracketFirst` a path must start with a plain name, so "[0]" is refused; the getters
    // that accept a leading bracket pass true.
    return JsonPath::Read(TextToUnits(path), bracketFirst);
}

std::optional<JsonValue> ParseText(const Text& text) {
    return ParseJson(TextToUnits(text));
}

// A setter's value: the text as a string, or parsed as JSON when `parse`.
std::optional<JsonValue> ValueOf(const Text& text, bool parse) {
    // With `parse`, text that is not JSON gives std::nullopt, which the setters treat as "change
    // nothing"; without it any text, the empty one included, becomes a string value.
    return parse ? ParseText(text) : JsonValue(TextToUnits(text));
}

Text JsonFormOf(const JsonValue* value) {
    // A missing value gives the empty text, which is how ToText, MemberJson, MemberText and Item
    // report nothing found.
    return value == nullptr ? Text() : UnitsToText(WriteJson(*value));
}

// Whether a value may go `steps` levels below the document's top.
bool FitsDepth(std::size_t steps, const JsonValue& value) {
    // Example: a value of depth 3 stored at path "a.b" (2 steps) reaches level 5, so it is allowed
    // only when kMaxJsonDepth is at least 5.
    return steps + value.Depth() <= kMaxJsonDepth;
}

// Puts the value at the member the path names, when its earlier steps exist.
void StoreAt(JsonValue* document, const Text& path, std::optional<JsonValue> value) {
    const std::optional<JsonPath> steps = ReadPath(path);
    // Each failure returns before anything is touched, leaving the document unchanged: a destroyed
    // document, an unparsed value, a malformed path or a value that is too deep.
    if (document == nullptr || !value || !steps || !FitsDepth(steps->Length(), *value)) {
        return;
    }
    // Place gives nullptr when an earlier step is missing or is not a container, or when an array
    // index is out of reach, and then nothing is stored.
    if (JsonValue* place = steps->Place(*document)) {
        *place = std::move(*value);
    }
}

// Follows a member path; a path without the form fails.
JsonPath::Lookup FindMember(const JsonValue* document, const Text& path,
                            bool bracketFirst = false) {
    const std::optional<JsonPath> steps = ReadPath(path, bracketFirst);
    if (document == nullptr || !steps) {
        // A destroyed document is reported like a malformed path: failed, with no value.
        return {true, nullptr};
    }
    return steps->Follow(*document);
}

// The document itself for the empty path, else the member the path names.
JsonPath::Lookup FindTarget(const JsonValue* document, const Text& path) {
    if (document != nullptr && path.empty()) {
        // Only the empty path selects the whole document, and it does not fail even when the
        // document holds null.
        return {false, document};
    }
    return FindMember(document, path);
}

std::u16string KeyOfIndex(int index) {
    // Callers reject negative indices first; the digits are ASCII, so widening each char gives the
    // same key, e.g. 12 becomes u"12".
    const std::string digits = std::to_string(index);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

JsonObject::JsonObject() {
    Init();
}

// Shares the document pointer, so both objects then change one document; the new object still
// takes its own count of the thread's runtime.
JsonObject::JsonObject(const JsonObject& other) : document_(other.document_) {
    com_.emplace();
}

JsonObject& JsonObject::operator=(const JsonObject& other) {
    // Only the document is replaced and this object keeps its own com_ scope; a destroyed source
    // leaves this object with no document too.
    document_ = other.document_;
    return *this;
}

JsonObject::~JsonObject() {
    // After an explicit Destroy this does nothing more, as both resets leave an empty member
    // empty.
    Destroy();
}

void JsonObject::Init() {
    com_.emplace();
    document_ = std::make_shared<JsonValue>(JsonValue::EmptyObject());
}

void JsonObject::Destroy() {
    // The document is let go before the thread's count; other objects sharing it keep it alive.
    document_.reset();
    com_.reset();
}

JsonObject JsonObject::Copy() const {
    // Goes through the copy constructor, so the result shares the document rather than copying it.
    return *this;
}

bool JsonObject::Parse(const Text& text) {
    if (!document_) {
        return false;
    }
    *document_ = JsonValue::Null();
    // The document was set to null just before, so text that does not parse leaves null behind; a
    // parsed "null" also returns false.
    if (std::optional<JsonValue> parsed = ParseText(text)) {
        *document_ = std::move(*parsed);
    }
    return !document_->IsNullish();
}

Text JsonObject::ToText() const {
    return JsonFormOf(document_.get());
}

void JsonObject::Clear() {
    if (document_) {
        *document_ = JsonValue::EmptyObject();
    }
}

void JsonObject::SetMember(const Text& path, const Text& value, bool asObject) {
    // An empty text with `asObject` stands for {}, since "" alone would not parse as JSON.
    if (asObject && value.empty()) {
        StoreAt(document_.get(), path, JsonValue::EmptyObject());
        return;
    }
    StoreAt(document_.get(), path, ValueOf(value, asObject));
}

void JsonObject::SetMemberRaw(const Text& path, const Text& value) {
    StoreAt(document_.get(), path, ParseText(value));
}

void JsonObject::SetMemberNumber(const Text& path, double number) {
    // NaN and infinities have no JSON form, so they are dropped. StoredNumber keeps
    // 9007199254740992 exact but turns 0.1 + 0.2 (0.30000000000000004) into 0.3.
    if (std::isfinite(number)) {
        StoreAt(document_.get(), path, JsonValue(StoredNumber(number)));
    }
}

double JsonObject::MemberNumber(const Text& path) const {
    // A malformed path or a missing member passes nullptr to ReadAsNumber.
    return ReadAsNumber(FindMember(document_.get(), path).value);
}

Text JsonObject::MemberJson(const Text& path) const {
    return JsonFormOf(FindMember(document_.get(), path).value);
}

Text JsonObject::MemberText(const Text& path, bool asJson) const {
    // Passing true lets the path begin with a bracket step, as in "[0].name".
    const JsonValue* member = FindMember(document_.get(), path, true).value;
    return asJson ? JsonFormOf(member) : ReadAsText(member);
}

JsonObject JsonObject::MemberObject(const Text& path) const {
    // A default-made object has its own fresh document, so the copy written into it shares nothing
    // with this one.
    JsonObject copy;
    // A missing member, a malformed path or a destroyed source gives a null document.
    const JsonValue* member = FindMember(document_.get(), path, true).value;
    *copy.document_ = member != nullptr ? member->CloneThroughJson() : JsonValue::Null();
    return copy;
}

void JsonObject::DeleteMember(const Text& path) {
    // Delete removes an object member but only blanks an array element, so later indices keep
    // their positions.
    const std::optional<JsonPath> steps = ReadPath(path);
    if (document_ && steps) {
        steps->Delete(*document_);
    }
}

int JsonObject::Count(const Text& path) const {
    const JsonValue* target = FindTarget(document_.get(), path).value;
    if (target == nullptr) {
        return 0;
    }
    if (target->Kind() == JsonKind::Object) {
        return static_cast<int>(target->Members().Size());
    }
    if (target->Kind() == JsonKind::Array) {
        const JsonArray& elements = target->Array();
        // Holes left by DeleteMember or by lengthening are not counted: [1, hole, 3] gives 2.
        return static_cast<int>(elements.size() -
                                std::count_if(elements.begin(), elements.end(),
                                              [](const JsonValue& e) { return e.IsMissing(); }));
    }
    // Strings, numbers, booleans and null count 0.
    return 0;
}

void JsonObject::Push(const Text& value, const Text& path, bool raw) {
    // The element is built before the path is checked. A non-empty path that does not read fails
    // the call, while an empty path means the document.
    std::optional<JsonValue> element = ValueOf(value, raw);
    const std::optional<JsonPath> steps = ReadPath(path);
    if (!document_ || !element || (!path.empty() && !steps)) {
        return;
    }
    JsonValue* target = path.empty() ? document_.get() : steps->Find(*document_);
    // The element lands one level below the target: path "a.b" puts it at level 3, plus its own
    // depth.
    const std::size_t elementSteps = path.empty() ? 1 : steps->Length() + 1;
    // A null target is left alone, but any other non-array, even a non-empty object, is replaced
    // below.
    if (target == nullptr || target->IsNullish() || !FitsDepth(elementSteps, *element)) {
        return;
    }
    if (target->Kind() != JsonKind::Array) {
        *target = JsonValue::EmptyArray();
    }
    target->Array().push_back(std::move(*element));
}

Text JsonObject::Item(int index, const Text& path, bool asJson) const {
    const JsonValue* target = FindTarget(document_.get(), path).value;
    // Negative indices select nothing here; FindTarget already gives nullptr for a malformed path.
    if (target == nullptr || index < 0) {
        return {};
    }
    // The index becomes a one-key path, so on an object target it reads the member named by the
    // digits: Item(2) on {"2":"x"} gives "x".
    const JsonValue* element = JsonPath::OfKey(KeyOfIndex(index)).Follow(*target).value;
    return asJson ? JsonFormOf(element) : ReadAsText(element);
}

void JsonObject::SetItem(int index, const Text& value, bool raw) {
    std::optional<JsonValue> element = ValueOf(value, raw);
    // Element depth is counted from level 1, as the element sits directly under the document.
    if (!document_ || index < 0 || !element || !FitsDepth(1, *element)) {
        return;
    }
    // Place grows an array with holes short of kMaxArrayGrowth past its end, sets a member named
    // by the digits on an object, and gives nullptr for a null or scalar document.
    if (JsonValue* place = JsonPath::OfKey(KeyOfIndex(index)).Place(*document_)) {
        *place = std::move(*element);
    }
}

void JsonObject::RemoveItem(int index) {
    if (!document_ || document_->Kind() != JsonKind::Array) {
        return;
    }
    JsonArray& elements = document_->Array();
    const auto size = static_cast<std::ptrdiff_t>(elements.size());
    // A negative index counts from the end and is clamped at the front: with 3 elements, -1 gives
    // 2 and -5 gives 0.
    const std::ptrdiff_t at = index < 0 ? std::max<std::ptrdiff_t>(size + index, 0) : index;
    // Unlike DeleteMember this erases, so later elements shift down; an index past the end changes
    // nothing.
    if (at < size) {
        elements.erase(elements.begin() + at);
    }
}

void JsonObject::Reset(int typeCode) {
    if (!document_) {
        return;
    }
    switch (typeCode) {
        case kJsonTypeNull:
            *document_ = JsonValue::Null();
            break;
        case kJsonTypeObject:
            *document_ = JsonValue::EmptyObject();
            break;
        case kJsonTypeArray:
            *document_ = JsonValue::EmptyArray();
            break;
        default:
            // Other codes, kJsonTypeNumber included, leave the document as it is.
            break;
    }
}

void JsonObject::Assign(const Text& value, bool raw) {
    std::optional<JsonValue> replacement = ValueOf(value, raw);
    if (document_ && replacement) {
        *document_ = std::move(*replacement);
    }
}

bool JsonObject::HasMember(const Text& path) const {
    const JsonValue* member = FindMember(document_.get(), path).value;
    // A member holding null counts as absent.
    return member != nullptr && !member->IsNullish();
}

TextArray JsonObject::MemberNames(const Text& path) const {
    const JsonValue* target = FindTarget(document_.get(), path).value;
    if (target == nullptr) {
        return {};
    }
    // Each name whole, whatever characters it holds.
    TextArray names;
    if (target->Kind() == JsonKind::Object) {
        for (const auto& [name, member] : target->Members().Entries()) {
            names.push_back(UnitsToText(name));
        }
    } else if (target->Kind() == JsonKind::Array) {
        const JsonArray& elements = target->Array();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (!elements[i].IsMissing()) {
                // Only present indices are listed, matching Count: [1, hole, 3] gives "0" and "2".
                names.push_back(std::to_string(i));
            }
        }
    }
    return names;
}

int JsonObject::ValueType(const Text& path) const {
    const JsonPath::Lookup lookup = FindTarget(document_.get(), path);
    // A lookup fails when the path did not read or stepped through a missing or null value: with a
    // missing, "a.b" gives kJsonTypeOther but "a" alone gives kJsonTypeNull.
    if (lookup.failed) {
        return kJsonTypeOther;
    }
    const JsonValue* target = lookup.value;
    // A path that ends at an absent member, or passes through a scalar, ends here: with a = 5,
    // "a.b" gives kJsonTypeNull.
    if (target == nullptr || target->IsNullish()) {
        return kJsonTypeNull;
    }
    switch (target->Kind()) {
        case JsonKind::Number:
            return kJsonTypeNumber;
        case JsonKind::String:
            return kJsonTypeString;
        case JsonKind::Array:
            return kJsonTypeArray;
        case JsonKind::Object:
            return kJsonTypeObject;
        // Any other kind, such as a boolean, gives kJsonTypeOther.
        default:
            return kJsonTypeOther;
    }
}

}  // namespace mvaddr
