/*
 * Byte-string search, replace, split, trim and cut operations for code page 936 text. Every scan
 * steps by CharWidthAt from byte 0, so matches are tried only at character starts and never in the
 * second byte of a pair. The public functions turn 1-based positions into 0-based indexes and
 * back. MatchesAt is the single comparison that finding, replacing and splitting all share.
 */
#include "text/TextOps.h"

#include <algorithm>

namespace mvaddr {
namespace {

// Does `what` stand in `text` at byte index `at`?
bool MatchesAt(const Text& text, std::size_t at, const Text& what, CaseRule rule) {
    // Callers pass at < text.size(), so the subtraction cannot wrap. The check also keeps compare
    // inside the text.
    if (what.size() > text.size() - at) {
        return false;
    }
    if (rule == CaseRule::Exact) {
        return text.compare(at, what.size(), what) == 0;
    }
    // Case folding applies only to single-byte characters of `text`; the two
    // bytes of a pair always compare exactly.
    std::size_t i = 0;
    while (i < what.size()) {
        if (CharWidthAt(text, at + i) == 2) {
            // A `what` that ends on a lone lead byte compares only that one byte against the
            // pair's first byte.
            const std::size_t n = std::min<std::size_t>(2, what.size() - i);
            if (text.compare(at + i, n, what, i, n) != 0) {
                return false;
            }
            i += 2;
        } else {
            if (FoldAscii(text[at + i]) != FoldAscii(what[i])) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

// Byte index of the first match at a character start at or after `from`, or
// npos.
std::size_t FindIndex(const Text& text, const Text& what, std::size_t from, CaseRule rule) {
    // The walk starts at 0 rather than at `from` so that i stays on character boundaries. A `from`
    // that falls on a pair's second byte is first tried at the next character.
    for (std::size_t i = 0; i < text.size(); i += CharWidthAt(text, i)) {
        if (i >= from && MatchesAt(text, i, what, rule)) {
            return i;
        }
    }
    return Text::npos;
}

bool IsBlankAt(const Text& text, std::size_t index) {
    if (text[index] == ' ') {
        return true;
    }
    // Checking the width first makes sure index + 1 exists before that byte is read.
    return CharWidthAt(text, index) == 2 && static_cast<unsigned char>(text[index]) == 0xA1 &&
           static_cast<unsigned char>(text[index + 1]) == 0xA1;
}

}  // namespace

int FindText(const Text& text, const Text& what, int start, CaseRule rule) {
    // A start of 1 or less means index 0; start 5 means index 4.
    const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
    if (from >= text.size()) {
        return -1;
    }
    if (what.empty()) {
        return 1;
    }
    const std::size_t index = FindIndex(text, what, from, rule);
    // The index is turned back into a 1-based position.
    return index == Text::npos ? -1 : static_cast<int>(index + 1);
}

Text ReplaceText(const Text& text, const Text& what, const Text& with, CaseRule rule) {
    if (what.empty()) {
        return text;
    }
    Text result;
    std::size_t copied = 0;
    // Matches are replaced from left to right and never overlap. Replacing "aa" with "b" in "aaa"
    // gives "ba", because the scan resumes after the matched bytes.
    for (std::size_t i = 0; i < text.size();) {
        if (MatchesAt(text, i, what, rule)) {
            // `copied` marks the first byte not yet moved into the result. The unmatched run
            // before the match is flushed, then `with` is appended.
            result.append(text, copied, i - copied).append(with);
            i += what.size();
            copied = i;
        } else {
            i += CharWidthAt(text, i);
        }
    }
    // This appends the tail after the last match, or the whole text when nothing matched.
    return result.append(text, copied);
}

TextArray SplitText(const Text& text, const Text& separator) {
    TextArray parts;
    if (text.empty()) {
        return parts;
    }
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    std::size_t partStart = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (MatchesAt(text, i, separator, CaseRule::Exact)) {
            parts.push_back(text.substr(partStart, i - partStart));
            i += separator.size();
            partStart = i;
        } else {
            i += CharWidthAt(text, i);
        }
    }
    // "a,,b," splits into "a", "" and "b". A text that is just "," gives one empty part.
    if (partStart < text.size()) {
        parts.push_back(text.substr(partStart));
    }
    return parts;
}

Text TrimBlanks(const Text& text) {
    // These start values are inverted so that a text of only blanks ends with keepFrom >= keepTo
    // and comes back empty.
    std::size_t keepFrom = text.size();
    std::size_t keepTo = 0;
    for (std::size_t i = 0; i < text.size(); i += CharWidthAt(text, i)) {
        if (!IsBlankAt(text, i)) {
            keepFrom = std::min(keepFrom, i);
            // keepTo tracks the end of the last non-blank character, including both bytes of a
            // pair.
            keepTo = i + CharWidthAt(text, i);
        }
    }
    return keepFrom < keepTo ? text.substr(keepFrom, keepTo - keepFrom) : Text();
}

Text RemoveBlanks(const Text& text) {
    Text result;
    for (std::size_t i = 0; i < text.size(); i += CharWidthAt(text, i)) {
        if (!IsBlankAt(text, i)) {
            result.append(text, i, CharWidthAt(text, i));
        }
    }
    return result;
}

Text LeftBytes(const Text& text, int count) {
    return count <= 0 ? Text() : text.substr(0, static_cast<std::size_t>(count));
}

Text RightBytes(const Text& text, int count) {
    if (count <= 0) {
        return Text();
    }
    // The count is capped at the text's length, so RightBytes("abc", 10) is "abc".
    const auto n = std::min(text.size(), static_cast<std::size_t>(count));
    return text.substr(text.size() - n);
}

Text MidBytes(const Text& text, int start, int count) {
    const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
    if (count <= 0 || from >= text.size()) {
        return Text();
    }
    // substr caps a count that runs past the end.
    return text.substr(from, static_cast<std::size_t>(count));
}

Text MidBytes(const Text& text, int start) {
    const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
    return from >= text.size() ? Text() : text.substr(from);
}

}  // namespace mvaddr
