#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/JsonValue.h"

namespace mvaddr {

// The members of a JSON object in the order they were added. A member that is
// set again keeps its place. Large objects keep a hash index beside the list
// so that parsing and lookups stay linear in the document's size.
class JsonMembers {
  public:
    using Entry = std::pair<std::u16string, JsonValue>;

    // The member's value, or nullptr when the object has no such member.
    JsonValue* Find(std::u16string_view name);
    const JsonValue* Find(std::u16string_view name) const;
    // Gives the member its value; a new member goes after the existing ones.
    void Set(std::u16string name, JsonValue value);
    // The member's value, added as a missing value after the others when new.
    JsonValue& Slot(std::u16string_view name);
    // Removes the member; false when there was none.
    bool Remove(std::u16string_view name);

    std::size_t Size() const { return entries_.size(); }
    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::ptrdiff_t PositionOf(std::u16string_view name) const;
    void Append(std::u16string name, JsonValue value);
    void RebuildIndex();

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view name) const {
            return std::hash<std::u16string_view>{}(name);
        }
    };

    std::vector<Entry> entries_;
    // Name to position; kept only once the object has kIndexFrom members.
    std::unordered_map<std::u16string, std::size_t, NameHash, std::equal_to<>> index_;
    static constexpr std::size_t kIndexFrom = 16;
    // Room made at the first member: most objects have a handful.
    static constexpr std::size_t kFirstCapacity = 8;
};

}  // namespace mvaddr
