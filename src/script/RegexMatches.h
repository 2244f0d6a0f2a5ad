#pragma once

#include <optional>
#include <vector>

#include "text/Text.h"

namespace mvaddr {

// Where a match or a group lies in the searched text, in bytes from 0; a
// group that took no part lies Nowhere(). A plain pair, so that an array of
// them grows by copying memory.
struct ByteSpan {
    int start;
    int end;

    static constexpr ByteSpan Nowhere() { return {-1, -1}; }
    bool TookPart() const { return start >= 0; }
};

// The matches one search found in one text, kept in one array: for each
// match, in the order found, the span of the whole match and then one per
// capturing group of the pattern. Immutable once made, so copies of a
// regular-expression object can share it.
class RegexMatches {
  public:
    // `spans` holds groups + 1 spans for each match.
    RegexMatches(Text subject, int groups, std::vector<ByteSpan> spans);

    // The searched text.
    const Text& Subject() const { return subject_; }
    // The number of matches.
    int Count() const { return count_; }
    // The number of groups of match `index` (from 0); 0 when there is no such match.
    int GroupCount(int index) const;
    // The span of group `group` (0 for the whole match) of match `index` (from
    // 0); none when either number names nothing or the group took no part.
    std::optional<ByteSpan> Span(int index, int group) const;
    // The bytes of the searched text that `span` covers.
    Text TextOf(ByteSpan span) const;

  private:
    Text subject_;
    int groups_;
    int count_;
    std::vector<ByteSpan> spans_;
};

}  // namespace mvaddr
