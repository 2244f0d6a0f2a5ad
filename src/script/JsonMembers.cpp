/*
 * Keeps an object's members in a vector in insertion order and, once there are kIndexFrom of them,
 * a name-to-position map beside it. Every lookup goes through PositionOf, which uses the map when
 * it is built and scans the vector otherwise. Set and Slot reuse an existing member's place and
 * append otherwise. Append and Remove keep the map in step with the vector.
 */
#include "script/JsonMembers.h"

namespace mvaddr {

std::ptrdiff_t JsonMembers::PositionOf(std::u16string_view name) const {
    // At 16 or more entries the index holds every name, so a miss there means there is no such
    // member.
    if (entries_.size() >= kIndexFrom) {
        const auto found = index_.find(name);
        return found == index_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == name) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

JsonValue* JsonMembers::Find(std::u16string_view name) {
    const std::ptrdiff_t position = PositionOf(name);
    return position < 0 ? nullptr : &entries_[static_cast<std::size_t>(position)].second;
}

const JsonValue* JsonMembers::Find(std::u16string_view name) const {
    const std::ptrdiff_t position = PositionOf(name);
    return position < 0 ? nullptr : &entries_[static_cast<std::size_t>(position)].second;
}

void JsonMembers::Set(std::u16string name, JsonValue value) {
    if (JsonValue* existing = Find(name)) {
        *existing = std::move(value);
        return;
    }
    Append(std::move(name), std::move(value));
}

JsonValue& JsonMembers::Slot(std::u16string_view name) {
    if (JsonValue* existing = Find(name)) {
        return *existing;
    }
    Append(std::u16string(name), JsonValue());
    return entries_.back().second;
}

bool JsonMembers::Remove(std::u16string_view name) {
    const std::ptrdiff_t position = PositionOf(name);
    if (position < 0) {
        return false;
    }
    entries_.erase(entries_.begin() + position);
    // Erasing shifts every later position down by one, so the index is built again from scratch;
    // below kIndexFrom it is only cleared.
    RebuildIndex();
    return true;
}

void JsonMembers::Append(std::u16string name, JsonValue value) {
    if (entries_.empty()) {
        entries_.reserve(kFirstCapacity);
    }
    entries_.emplace_back(std::move(name), std::move(value));
    // Reaching 16 entries builds the index from all of them; after that, each new entry is added
    // on its own.
    if (entries_.size() == kIndexFrom) {
        RebuildIndex();
    } else if (entries_.size() > kIndexFrom) {
        index_.emplace(entries_.back().first, entries_.size() - 1);
    }
}

void JsonMembers::RebuildIndex() {
    index_.clear();
    if (entries_.size() < kIndexFrom) {
        return;
    }
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        index_.emplace(entries_[i].first, i);
    }
}

}  // namespace mvaddr
