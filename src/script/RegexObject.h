#pragma once

#include <memory>
#include <optional>

#include "script/ComScope.h"
#include "text/Text.h"

namespace mvaddr {

class RegexExpression;
class RegexMatches;

// One regular expression applied to one text, then asked about the outcome.
// Matches and groups are numbered from 1; positions count bytes of the code
// page 936 text from 0. An object lives and dies on the thread that made it
// and holds one share of that thread's script-runtime count (ComScope.h) from
// creation (or copy) to destruction. Copies share the compiled expression and
// the matches, which never change once made.
class RegexObject {
  public:
    // Empty: no expression, no matches; adds one to the thread's count.
    RegexObject();
    // Same as Copy(): shares the expression and the matches.
    RegexObject(const RegexObject& other);
    RegexObject& operator=(const RegexObject& other);
    // Destroy() unless already done.
    ~RegexObject();

    // Compiles `pattern` afresh and searches `text`; true when the search ran,
    // also when nothing matched, false for a pattern that does not compile or
    // a search the engine gives up on (runaway backtracking).
    // With `quoteMark`, every "#引号" in the pattern stands for a double quote.
    bool Execute(const Text& pattern, const Text& text, bool caseSensitive = false,
                 bool multiLine = true, bool global = true, bool quoteMark = false);
    // The pattern of the last Execute (after the quote-mark step); "" before any.
    Text Pattern() const;
    // The text of the last Execute with every match (or the first only, unless
    // global) replaced by `replacement` ($1..$99, $&, $`, $', $$); "" when the
    // last Execute failed or there was none.
    Text Replace(const Text& replacement) const;
    // The number of matches; 0 without a successful Execute.
    int MatchCount() const;
    // The text of match `index`; "" when it names no match. When `position` is
    // given it receives the match's byte position, -1 for no match.
    Text MatchText(int index, int* position = nullptr) const;
    // The text of group `group` of match `match`; "" when either names nothing
    // or the group took no part. When `position` is given it receives the
    // group's byte position, -1 when there is none.
    Text GroupText(int match, int group, int* position = nullptr) const;
    // The number of groups of the first match; 0 when nothing matched.
    int GroupCount() const;
    // A new object sharing this one's expression and matches; adds one to the
    // thread's count.
    RegexObject Copy() const;
    // Lets go of the expression and the matches, then takes this object's one
    // off the thread's count. A later Execute brings the object back.
    void Destroy();

  private:
    void Release();
    // The text and position of group `group` (0 for the whole match) of
    // match `match` (from 1).
    Text SpanText(int match, int group, int* position) const;

    // Declared first so that it is given up last: engines go before the count.
    std::optional<ComScope> comShare_;
    std::shared_ptr<const RegexExpression> expression_;
    std::shared_ptr<const RegexMatches> matches_;
};

}  // namespace mvaddr
