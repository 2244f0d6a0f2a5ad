/*
 * Builds the replaced text by copying the subject between matches and expanding the replacement
 * rule once per match. Expander scans the rule for "$" sequences and appends group text through
 * RegexMatches, while ReplaceMatches tracks how far the subject has been copied.
 */
#include "script/RegexReplacement.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace mvaddr {
namespace {

// A dollar sign can never be the second byte of a double-byte character, so a
// plain byte scan finds every "$" the user wrote.

bool IsDigit(const Text& text, std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The group a "$" at `at` names, and how many digits name it; 0 digits when
// the "$" names no group of a match with `groupCount` groups.
struct GroupReference {
    int group = 0;
    std::size_t digits = 0;
};

GroupReference GroupAfterDollar(const Text& replacement, std::size_t at, int groupCount) {
    if (!IsDigit(replacement, at + 1)) {
        return {};
    }
    const int first = replacement[at + 1] - '0';
    // Two digits win when they name a group: with 12 groups "$12" is group 12, with 5 groups it is
    // group 1 followed by a plain "2".
    if (IsDigit(replacement, at + 2)) {
        const int both = first * 10 + (replacement[at + 2] - '0');
        if (both >= 1 && both <= groupCount) {
            return {both, 2};
        }
    }
    if (first >= 1 && first <= groupCount) {
        return {first, 1};
    }
    // A lone "$0" ends here and is kept as written, while "$05" with five groups names group 5.
    return {};
}

class Expander {
  public:
    Expander(const RegexMatches& matches, int match, Text* out)
        : matches_(matches), match_(match), out_(*out) {}

    // Appends the replacement for this match.
    void Expand(const Text& replacement) {
        const int groupCount = matches_.GroupCount(match_);
        for (std::size_t at = 0; at < replacement.size(); ++at) {
            // A trailing "$" has nothing to name, so it is copied like any byte.
            if (replacement[at] != '$' || at + 1 == replacement.size()) {
                out_ += replacement[at];
                continue;
            }
            const char next = replacement[at + 1];
            const GroupReference reference = GroupAfterDollar(replacement, at, groupCount);
            if (reference.digits > 0) {
                AppendGroup(reference.group);
                at += reference.digits;
            } else if (next == '$') {
                out_ += '$';
                ++at;
            } else if (next == '&') {
                AppendGroup(0);
                ++at;
            } else if (next == '`') {
                // $` copies from the subject's start, not from the previous match's end.
                out_.append(Subject(), 0, static_cast<std::size_t>(Whole().start));
                ++at;
            } else if (next == '\'') {
                out_.append(Subject(), static_cast<std::size_t>(Whole().end));
                ++at;
            } else {
                // Only the dollar is written here; the byte after it is copied on the next pass.
                out_ += '$';
            }
        }
    }

  private:
    const Text& Subject() const { return matches_.Subject(); }
    ByteSpan Whole() const { return *matches_.Span(match_, 0); }

    void AppendGroup(int group) {
        const std::optional<ByteSpan> span = matches_.Span(match_, group);
        if (span) {
            out_ += matches_.TextOf(*span);
        }
    }

    const RegexMatches& matches_;
    const int match_;
    Text& out_;
};

}  // namespace

Text ReplaceMatches(const RegexMatches& matches, const Text& replacement) {
    const Text rule = replacement.substr(0, replacement.find('\0'));
    const Text& subject = matches.Subject();
    Text out;
    std::size_t copied = 0;
    for (int match = 0; match < matches.Count(); ++match) {
        const ByteSpan whole = *matches.Span(match, 0);
        const auto start = static_cast<std::size_t>(whole.start);
        // Only the gap since the last copied byte is taken; a match starting at or before it adds
        // none.
        if (start > copied) {
            out.append(subject, copied, start - copied);
        }
        Expander(matches, match, &out).Expand(rule);
        // The max keeps `copied` from moving back, so no subject bytes are repeated.
        copied = std::max(copied, static_cast<std::size_t>(whole.end));
    }
    // The tail after the last match; with no matches this is the whole subject.
    out.append(subject, copied);
    return out;
}

}  // namespace mvaddr
