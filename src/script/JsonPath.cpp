/*
 * Reads member-path texts into a list of keys and walks JsonValue trees along them. Read takes a
 * plain name or, when allowed, a bracket step first, then any mix of ".name", "[digits]" and
 * ["quoted name"] steps, turning each into one key; OfKey makes a one-key path from any text.
 * Follow and Find only read, while Parent, Place and Delete walk to the container above the last
 * key and then look up, create or remove that key. Any step that goes through ChildOf treats an
 * array hole or a key that is not a valid index as missing.
 */
#include "script/JsonPath.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "script/JsonMembers.h"
#include "script/JsonParser.h"

namespace mvaddr {
namespace {

// The array index a key stands for: "0" or digits without a leading zero,
// up to the largest index a script array has.
std::optional<std::size_t> ArrayIndexOf(std::u16string_view key) {
    // Example: "12" gives 12, while "012", "1a" and "4294967295" give std::nullopt.
    constexpr std::size_t kLargestIndex = 4294967294;
    // More than ten digits is past the limit, and checking length first keeps the sum below to at
    // most ten digits.
    if (key.empty() || key.size() > 10 || (key[0] == u'0' && key.size() > 1)) {
        return std::nullopt;
    }
    std::size_t index = 0;
    for (char16_t c : key) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        index = index * 10 + static_cast<std::size_t>(c - u'0');
    }
    if (index > kLargestIndex) {
        return std::nullopt;
    }
    return index;
}

// The child a key selects, or nullptr when it is missing. Keys on values that
// are neither arrays nor objects select nothing.
const JsonValue* ChildOf(const JsonValue& container, std::u16string_view key) {
    const JsonValue* child = nullptr;
    if (container.Kind() == JsonKind::Object) {
        // On an object a digit key is just a member name, so "0" finds a member named "0".
        child = container.Members().Find(key);
    } else if (container.Kind() == JsonKind::Array) {
        const std::optional<std::size_t> index = ArrayIndexOf(key);
        if (index && *index < container.Array().size()) {
            child = &container.Array()[*index];
        }
    }
    // A hole reads as missing, the same as an index past the end.
    return child != nullptr && !child->IsMissing() ? child : nullptr;
}

bool IsNameCharacter(UChar32 c, bool first) {
    if (c == u'_' || c == u'$' || u_isalpha(c)) {
        return true;
    }
    // Digits may follow the first character: "a1" is a name, "1a" is not.
    return !first && u_isdigit(c);
}

// Reads a plain name at `pos`; false when there is none.
bool ReadName(std::u16string_view text, std::size_t& pos, std::vector<std::u16string>& keys) {
    const std::size_t start = pos;
    while (pos < text.size()) {
        std::size_t next = pos;
        UChar32 c = 0;
        // Reads one code point, so a letter outside the BMP, stored as a surrogate pair, counts as
        // one name character.
        U16_NEXT(text.data(), next, text.size(), c);
        if (!IsNameCharacter(c, pos == start)) {
            break;
        }
        pos = next;
    }
    // Nothing read, as at the end of the text or at a dot followed by a bracket, means no name.
    if (pos == start) {
        return false;
    }
    keys.emplace_back(text.substr(start, pos - start));
    return true;
}

// Reads a bracket step "[digits]" or "[\"name\"]" at `pos` (on the "[").
bool ReadBracket(std::u16string_view text, std::size_t& pos, std::vector<std::u16string>& keys) {
    const std::size_t open = pos++;
    if (pos < text.size() && text[pos] == u'"') {
        std::size_t end = pos + 1;
        while (end < text.size() && text[end] != u'"') {
            // A backslash skips the unit after it, so an escaped quote does not end the name; a
            // trailing backslash jumps past the end and fails.
            end += text[end] == u'\\' ? 2 : 1;
        }
        if (end >= text.size()) {
            return false;
        }
        // The quoted piece, quotes included, is read as a JSON string so that its escapes are
        // decoded: ["a\"b"] gives the key a"b.
        std::optional<JsonValue> name = ParseJson(text.substr(pos, end + 1 - pos));
        if (!name || name->Kind() != JsonKind::String) {
            return false;
        }
        keys.push_back(name->String());
        pos = end + 1;
    } else {
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
            ++pos;
        }
        const std::u16string_view digits = text.substr(open + 1, pos - open - 1);
        // "[]" and "[01]" fail here; the range is checked later by ArrayIndexOf when the key is
        // used.
        if (digits.empty() || (digits[0] == u'0' && digits.size() > 1)) {
            return false;  // no digits, or a leading zero
        }
        keys.emplace_back(digits);
    }
    // Both bracket forms must end on ']'.
    if (pos >= text.size() || text[pos] != u']') {
        return false;
    }
    ++pos;
    return true;
}

}  // namespace

std::optional<JsonPath> JsonPath::Read(std::u16string_view text, bool bracketFirst) {
    std::vector<std::u16string> keys;
    std::size_t pos = 0;
    // The empty text fails here, as ReadName finds no name.
    const bool firstStepRead = bracketFirst && !text.empty() && text[0] == u'['
                                   ? ReadBracket(text, pos, keys)
                                   : ReadName(text, pos, keys);
    if (!firstStepRead) {
        return std::nullopt;
    }
    while (pos < text.size()) {
        // The dot is skipped before ReadName, so "a..b" and a trailing "a." fail; any unit other
        // than a dot or a bracket fails too.
        const bool stepRead = text[pos] == u'.'   ? ReadName(text, ++pos, keys)
                              : text[pos] == u'[' ? ReadBracket(text, pos, keys)
                                                  : false;
        if (!stepRead) {
            return std::nullopt;
        }
    }
    return JsonPath(std::move(keys));
}

JsonPath JsonPath::OfKey(std::u16string key) {
    // The key is used as it is, without being read as a path, so it may hold any units.
    return JsonPath({std::move(key)});
}

JsonPath::Lookup JsonPath::Follow(const JsonValue& root) const {
    const JsonValue* current = &root;
    for (const std::u16string& key : keys_) {
        // Stepping from a missing or null value is a failure; a last key that is simply absent
        // gives nullptr without failing.
        if (current == nullptr || current->IsNullish()) {
            return {true, nullptr};
        }
        current = ChildOf(*current, key);
    }
    return {false, current};
}

JsonValue* JsonPath::Find(JsonValue& root) const {
    // Following needs no change; the value found belongs to `root`.
    return const_cast<JsonValue*>(Follow(root).value);
}

JsonValue* JsonPath::Parent(JsonValue& root) const {
    JsonValue* current = &root;
    // Walks every key but the last; a missing step stops the walk with nullptr.
    for (std::size_t i = 0; i + 1 < keys_.size() && current != nullptr; ++i) {
        // Following needs no change; the value found belongs to `root`.
        current = const_cast<JsonValue*>(ChildOf(*current, keys_[i]));
    }
    // Only an object or an array can take or lose the last key; a null or scalar parent gives
    // nullptr.
    if (current == nullptr ||
        (current->Kind() != JsonKind::Array && current->Kind() != JsonKind::Object)) {
        return nullptr;
    }
    return current;
}

JsonValue* JsonPath::Place(JsonValue& root) const {
    JsonValue* parent = Parent(root);
    if (parent == nullptr) {
        return nullptr;
    }
    const std::u16string& key = keys_.back();
    if (parent->Kind() == JsonKind::Object) {
        // On an object, the caller assigns through the reference that Slot gives for the key.
        return &parent->Members().Slot(key);
    }
    const std::optional<std::size_t> index = ArrayIndexOf(key);
    JsonArray& elements = parent->Array();
    // The index must be below size + kMaxArrayGrowth. Within that, with 2 elements and index 5 the
    // array grows to 6, leaving indices 2 to 4 default-made like the holes Delete leaves.
    if (!index || *index >= elements.size() + kMaxArrayGrowth) {
        return nullptr;
    }
    if (*index >= elements.size()) {
        elements.resize(*index + 1);
    }
    return &elements[*index];
}

void JsonPath::Delete(JsonValue& root) const {
    JsonValue* parent = Parent(root);
    if (parent == nullptr) {
        return;
    }
    if (parent->Kind() == JsonKind::Object) {
        parent->Members().Remove(keys_.back());
        return;
    }
    const std::optional<std::size_t> index = ArrayIndexOf(keys_.back());
    if (index && *index < parent->Array().size()) {
        // The slot is blanked, not erased, so later elements keep their indices; an index past the
        // end is ignored.
        parent->Array()[*index] = JsonValue();
    }
}

}  // namespace mvaddr
