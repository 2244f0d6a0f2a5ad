#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mvaddr {

// The largest bound of a quantifier the engine (PCRE2) takes: "a{65535}".
inline constexpr long kLargestRepeatBound = 65535;

// The system's pattern language read by its own grammar and written out in
// the engine's (PCRE2's) syntax, using only constructs that both read alike:
// plain characters (as themselves or \x{...}), ".", "^", "$", \d \D \w \W
// \s \S \b \B, bracket classes, groups "(", "(?:", "(?=", "(?!", "|",
// quantifiers * + ? {n} {n,} {n,m} with an optional lazy "?", and
// back-references \g{n}. The engine must be given empty classes and
// back-references to unset groups (matching the empty text) to read the
// result as the language does.
//
// None when the language refuses the pattern: lookbehind, named and atomic
// groups, inline options and the engine's other "(?" and "(*" groups, a
// quantifier with nothing to repeat (after another quantifier, an assertion,
// at the start), bounds or a class range out of order, an unclosed class or
// group, a stray ")", a trailing backslash. None as well where the language's
// reading is not certain or the engine cannot follow it: digits after a
// backslash that could name a group and then digits or be an octal escape,
// bounds above kLargestRepeatBound and groups nested deeper than 200.
std::optional<std::u16string> TranslateRegexDialect(std::u16string_view pattern);

}  // namespace mvaddr
