/*
 * Byte-level helpers that split request and response header blocks into lines, compare prefixes
 * without regard to ASCII case and trim blanks and tabs. Each one searches only for ASCII bytes.
 */
#include "net/HeaderBytes.h"

#include <algorithm>

#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr std::string_view kWhitespace = " \t";

}  // namespace

bool HoldsLineBreak(const Text& text) {
    return text.find_first_of("\r\n") != Text::npos;
}

TextArray SplitAtCrLf(const Text& block) {
    TextArray parts;
    std::size_t start = 0;
    // Each CR LF ends a part, and the search resumes two bytes past it, so "a\r\n\r\nb" gives "a",
    // "", "b".
    for (std::size_t end = block.find("\r\n"); end != Text::npos; end = block.find("\r\n", start)) {
        parts.push_back(block.substr(start, end - start));
        start = end + 2;
    }
    if (start < block.size()) {
        parts.push_back(block.substr(start));
    }
    return parts;
}

TextArray SplitResponseLines(const Text& block) {
    TextArray lines;
    std::size_t start = 0;
    for (std::size_t end = block.find('\n'); end != Text::npos; end = block.find('\n', start)) {
        // The end > start check stops an empty line from reading the byte before its start, which
        // for a first line would lie before the block.
        const bool crBefore = end > start && block[end - 1] == '\r';
        lines.push_back(block.substr(start, end - start - (crBefore ? 1 : 0)));
        start = end + 1;
    }
    if (start < block.size()) {
        lines.push_back(block.substr(start));
    }
    return lines;
}

bool BeginsWithIgnoringCase(std::string_view line, std::string_view prefix) {
    return line.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), line.begin(),
                      [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
}

bool IsFoldedLine(std::string_view line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

Text TrimWhitespace(std::string_view text) {
    // Empty or all-blank input gives an empty Text; otherwise first and last both exist, so last -
    // first + 1 is at least one.
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kWhitespace);
    return Text(text.substr(first, last - first + 1));
}

}  // namespace mvaddr
