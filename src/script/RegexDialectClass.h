#pragma once

#include <string>

#include "script/RegexDialectEscape.h"

namespace mvaddr {

// Reads the bracket class that opens at the cursor by the pattern language's
// rules, appends it to `out` in the engine's syntax and moves past it; false
// when the language refuses it. In the language the first "]" ends the class,
// so "[]" never matches and "[^]" matches any character; a hyphen next to a
// class escape such as \w is a plain hyphen; every other character in it,
// "[" included, is plain.
bool TranslateDialectClass(PatternCursor& cursor, std::u16string& out);

}  // namespace mvaddr
