/*
 * Finds the text between two marks by chaining 1-based searches. A "#引号" token in either mark
 * first becomes a double quote, so a mark can hold one.
 */
#include "text/TextBetween.h"

namespace mvaddr {

Text ExpandQuoteTokens(const Text& text) {
    return ReplaceText(text, kQuoteMarkToken, "\"");
}

Text TextBetween(const Text& text, const Text& left, const Text& right, int start, CaseRule rule) {
    const Text leftMark = ExpandQuoteTokens(left);
    const Text rightMark = ExpandQuoteTokens(right);
    // With "a<b>c", "<" and ">", the left mark is at 2.
    const int leftAt = FindText(text, leftMark, start, rule);
    if (leftAt == -1) {
        return Text();
    }
    // innerAt is the 1-based position just past the left mark, 3 in that example. The right mark
    // is searched from there, so it cannot overlap the left one.
    const int innerAt = leftAt + static_cast<int>(leftMark.size());
    const int rightAt = FindText(text, rightMark, innerAt, rule);
    if (rightAt == -1) {
        return Text();
    }
    // The right mark is at 4, so the result is MidBytes(3, 1), which is "b". An empty right mark
    // is found at 1 or not at all, so it always gives "".
    return MidBytes(text, innerAt, rightAt - innerAt);
}

}  // namespace mvaddr
