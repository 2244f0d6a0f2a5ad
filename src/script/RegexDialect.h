#pragma once

#include <string_view>

namespace mvaddr {

// Whether a pattern stays within the system's pattern language where the
// engine (PCRE2) would read more into it. The engine accepts, and the language
// refuses as a syntax error:
// - a group opened by "(?" other than "(?:", "(?=" and "(?!": atomic groups,
//   lookbehind, named groups, inline options, comments, branch resets,
//   recursion and conditions;
// - "(*", which opens the engine's verbs and start-of-pattern settings;
// - a quantifier straight after a quantifier and its optional lazy "?":
//   the possessive "a*+", "a++", "a?+" and "a{2}+".
// An escaped character and everything inside a bracket class are plain
// characters here. Other faults are left for the engine to find.
bool KeepsToRegexDialect(std::u16string_view pattern);

}  // namespace mvaddr
