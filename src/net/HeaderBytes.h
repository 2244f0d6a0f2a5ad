#pragma once

#include <string_view>

#include "text/Text.h"

namespace mvaddr {

// Header lines as they travel on the wire: bytes. Values may hold UTF-8,
// Latin-1 or code page 936; every delimiter these routines look for (line
// ends, ":", blanks) is an ASCII byte and is found as one, never as the second
// byte of a two-byte character.

// True when `text` holds a CR or an LF anywhere.
bool HoldsLineBreak(const Text& text);

// The parts of a request header block between its CR LF pairs. Empty parts
// are kept, except the empty remainder after a last CR LF. A lone CR or LF
// stays inside its part, for the sender to refuse.
TextArray SplitAtCrLf(const Text& block);

// The lines of a response header block: each ends at an LF, or at a CR LF,
// wherever it stands. A lone CR stays inside its line. A last line without a
// line end is kept; the empty remainder after a last line end is not.
TextArray SplitResponseLines(const Text& block);

// True when `line` begins with `prefix`, ASCII letters compared without
// regard to case.
bool BeginsWithIgnoringCase(std::string_view line, std::string_view prefix);

// True when `line` continues the header line before it (begins with a blank
// or a tab).
bool IsFoldedLine(std::string_view line);

// `text` without blanks and tabs at either end.
Text TrimWhitespace(std::string_view text);

}  // namespace mvaddr
