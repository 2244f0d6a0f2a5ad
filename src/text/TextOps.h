#pragma once

#include "text/Text.h"

namespace mvaddr {

// The text operations every layer relies on. Positions and lengths count
// bytes and start at 1; -1 means "not found". Searching, replacing and
// splitting never match inside a two-byte character; cutting by a byte count
// may split one. Ignoring case affects ASCII letters only.

enum class CaseRule { Exact, IgnoreAscii };

// Position of the first occurrence of `what` at or after `start` (1 or less
// searches from the first byte; past the last byte finds nothing). The empty
// text is found at 1 whenever at least one byte remains from `start`.
int FindText(const Text& text, const Text& what, int start = 1, CaseRule rule = CaseRule::Exact);

// Every occurrence of `what`, from the first byte on, replaced by `with`.
Text ReplaceText(const Text& text, const Text& what, const Text& with,
                 CaseRule rule = CaseRule::Exact);

// The parts between separators: an empty text gives no parts, empty parts at
// the start and between two separators in a row are kept, the empty part
// after a last separator is dropped.
TextArray SplitText(const Text& text, const Text& separator);

// Blanks are the ASCII space and the full-width space A1 A1, nothing else.
Text TrimBlanks(const Text& text);
Text RemoveBlanks(const Text& text);

// The first `count` bytes; "" for a count of 0 or less.
Text LeftBytes(const Text& text, int count);
// The last `count` bytes; "" for a count of 0 or less.
Text RightBytes(const Text& text, int count);
// `count` bytes from position `start` (1 or less means the first byte); ""
// for a count of 0 or less or a start past the end.
Text MidBytes(const Text& text, int start, int count);
// Everything from position `start` to the end.
Text MidBytes(const Text& text, int start);

// `c` in small letters when it is an ASCII capital; every other byte as it is.
inline char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Width in bytes of the character that begins at `index` (0-based): 2 for a
// lead byte that has a byte after it, 1 otherwise.
inline std::size_t CharWidthAt(const Text& text, std::size_t index) {
    const auto byte = static_cast<unsigned char>(text[index]);
    return byte >= 0x80 && index + 1 < text.size() ? 2 : 1;
}

}  // namespace mvaddr
