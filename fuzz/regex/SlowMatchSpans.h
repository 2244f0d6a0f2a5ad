#pragma once

#include <optional>
#include <string>
#include <vector>

// One match as the slow search finds it: the byte span of the whole match
// and then of each group; start -1 for a group that took no part.
struct SlowSpan {
    int start = -1;
    int end = -1;
};
using SlowMatch = std::vector<SlowSpan>;

// Every match of `pattern` (already through the quote-mark step) in `text`,
// found the plain, slow way: the code page 936 text converted with a table of
// every unit's byte offset, the translated pattern compiled and run with the
// options an object runs it with, and each unit position looked up in the
// table. None when the pattern is refused or does not compile, or the engine
// gives up.
std::optional<std::vector<SlowMatch>> SlowMatchSpans(const std::string& pattern,
                                                     const std::string& text, bool caseSensitive,
                                                     bool multiLine, bool global);
