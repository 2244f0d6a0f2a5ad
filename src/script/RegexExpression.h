#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "script/RegexMatches.h"
#include "script/SearchedText.h"
#include "text/Text.h"

namespace mvaddr {

// How an expression matches.
struct RegexOptions {
    bool ignoreCase = true;  // letters match regardless of case
    bool multiLine = true;   // ^ and $ also match at each line feed
    bool global = true;      // every match, not only the first
};

// One compiled regular expression in the dialect the system's patterns are
// written in, read by that dialect's grammar and handed to the engine in
// syntax both read alike (RegexDialect.h): \d, \s and \w for ASCII only, a
// dot that stops at a line feed, $ at the very end unless multi-line. A
// pattern the dialect refuses, or that does not compile, still makes an
// expression; it only cannot search. Immutable once made, so copies of an
// object can share it.
class RegexExpression {
  public:
    RegexExpression(const Text& pattern, RegexOptions options);
    ~RegexExpression();
    RegexExpression(const RegexExpression&) = delete;
    RegexExpression& operator=(const RegexExpression&) = delete;

    // The pattern as given, up to its first zero byte.
    const Text& Pattern() const { return pattern_; }
    // The number of capturing groups; 0 when the pattern did not compile.
    int GroupCount() const;
    // The matches in `text` (only the first unless global), as RegexMatches
    // keeps them: GroupCount() + 1 spans for each, in bytes of the text. After
    // an empty match the search goes on one character further. None when the
    // pattern did not compile or the engine gave up (its backtracking limits).
    std::optional<std::vector<ByteSpan>> Search(const SearchedText& text) const;

  private:
    struct Code;
    Text pattern_;
    RegexOptions options_;
    std::unique_ptr<Code> code_;
};

}  // namespace mvaddr
