#include "script/RegexMatches.h"

#include <utility>

namespace mvaddr {

RegexMatches::RegexMatches(std::shared_ptr<const SearchedText> subject,
                           std::vector<RegexMatch> matches)
    : subject_(std::move(subject)), matches_(std::move(matches)) {}

int RegexMatches::GroupCount(int index) const {
    if (index < 0 || index >= Count()) {
        return 0;
    }
    return static_cast<int>(matches_[static_cast<std::size_t>(index)].size()) - 1;
}

std::optional<ByteSpan> RegexMatches::Span(int index, int group) const {
    if (index < 0 || index >= Count() || group < 0 || group > GroupCount(index)) {
        return std::nullopt;
    }
    return matches_[static_cast<std::size_t>(index)][static_cast<std::size_t>(group)];
}

Text RegexMatches::TextOf(ByteSpan span) const {
    return Subject().substr(static_cast<std::size_t>(span.start),
                            static_cast<std::size_t>(span.end - span.start));
}

}  // namespace mvaddr
