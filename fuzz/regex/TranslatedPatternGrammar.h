#pragma once

#include <string_view>

// Whether an engine pattern keeps to the small grammar the pattern-language
// translation may write (script/RegexDialect.h), read independently of the
// translator: plain letters, digits and non-ASCII characters, \x{...} for a
// character, "." "^" "$" "|", \d \D \w \W \s \S \b \B, bracket classes of
// characters, ranges and class escapes, groups "(", "(?:", "(?=", "(?!", a
// quantifier only straight after an atom, and \g{n} naming a group that exists.
bool KeepsToTranslatedGrammar(std::u16string_view pattern);
