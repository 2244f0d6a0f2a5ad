#pragma once

#include "text/Text.h"
#include "text/TextOps.h"

namespace mvaddr {

// The five bytes "#引号" in code page 936: in a mark (and, on request, in a
// regular expression) they stand for one double-quote character.
inline constexpr char kQuoteMarkToken[] = "#\xD2\xFD\xBA\xC5";

// Replaces every "#引号" token with a double quote.
Text ExpandQuoteTokens(const Text& text);

// The text after the first `left` mark at or after `start` up to the next
// `right` mark; "" when either mark is missing.
Text TextBetween(const Text& text, const Text& left, const Text& right, int start = 1,
                 CaseRule rule = CaseRule::Exact);

}  // namespace mvaddr
