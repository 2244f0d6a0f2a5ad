#pragma once

#include "script/RegexMatches.h"
#include "text/Text.h"

namespace mvaddr {

// The searched text of `matches` with each match replaced by `replacement`
// (up to its first zero byte), in which $1 to $99 stand for a group's text
// ("" for a group that took no part; a number beyond the pattern's groups
// stays as written), $& for the match, $` for the text before it, $' for the
// text after it and $$ for one dollar sign. Text outside the matches is kept
// byte for byte.
Text ReplaceMatches(const RegexMatches& matches, const Text& replacement);

}  // namespace mvaddr
