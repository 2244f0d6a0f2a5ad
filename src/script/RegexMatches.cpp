/*
 * Keeps one search's spans in a flat array, groups + 1 per match, and answers lookups by match and
 * group, checking each index against the stored counts before reading.
 */
#include "script/RegexMatches.h"

#include <utility>

namespace mvaddr {

RegexMatches::RegexMatches(Text subject, int groups, std::vector<ByteSpan> spans)
    : subject_(std::move(subject)),
      groups_(groups),
      count_(static_cast<int>(spans.size() / static_cast<std::size_t>(groups + 1))),
      spans_(std::move(spans)) {}

int RegexMatches::GroupCount(int index) const {
    return index >= 0 && index < count_ ? groups_ : 0;
}

std::optional<ByteSpan> RegexMatches::Span(int index, int group) const {
    if (index < 0 || index >= count_ || group < 0 || group > groups_) {
        return std::nullopt;
    }
    // With 3 groups, group 1 of match 2 sits at 2 * 4 + 1 = 9.
    const ByteSpan span =
        spans_[static_cast<std::size_t>(index) * static_cast<std::size_t>(groups_ + 1) +
               static_cast<std::size_t>(group)];
    // Nowhere() spans come back as none.
    return span.TookPart() ? std::optional<ByteSpan>(span) : std::nullopt;
}

Text RegexMatches::TextOf(ByteSpan span) const {
    return subject_.substr(static_cast<std::size_t>(span.start),
                           static_cast<std::size_t>(span.end - span.start));
}

}  // namespace mvaddr
