#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "script/SearchedText.h"
#include "text/Text.h"

namespace mvaddr {

// Where a match or a group lies in the searched text, in bytes from 0.
struct ByteSpan {
    int start = 0;
    int end = 0;
};

// One match: the span of the whole match first, then one per capturing group
// of the pattern in order; a group that took no part has no span.
using RegexMatch = std::vector<std::optional<ByteSpan>>;

// The matches one search found in one text. Immutable once made, so copies of
// a regular-expression object can share it.
class RegexMatches {
  public:
    RegexMatches(std::shared_ptr<const SearchedText> subject, std::vector<RegexMatch> matches);

    // The searched text.
    const Text& Subject() const { return subject_->Bytes(); }
    // The matches in the order found.
    const std::vector<RegexMatch>& Items() const { return matches_; }
    // The number of matches.
    int Count() const { return static_cast<int>(matches_.size()); }
    // The number of groups of match `index` (from 0); 0 when there is no such match.
    int GroupCount(int index) const;
    // The span of group `group` (0 for the whole match) of match `index` (from
    // 0); none when either number names nothing or the group took no part.
    std::optional<ByteSpan> Span(int index, int group) const;
    // The bytes of the searched text that `span` covers.
    Text TextOf(ByteSpan span) const;

  private:
    std::shared_ptr<const SearchedText> subject_;
    std::vector<RegexMatch> matches_;
};

}  // namespace mvaddr
