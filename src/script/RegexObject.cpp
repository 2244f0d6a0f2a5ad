#include "script/RegexObject.h"

#include <utility>

#include "script/RegexExpression.h"
#include "script/RegexMatches.h"
#include "script/RegexReplacement.h"
#include "script/SearchedText.h"
#include "text/TextBetween.h"

namespace mvaddr {
namespace {

// The UTF-16 form of the text is let go of here, before the matches take
// their copy of the text, so that the two are never held at once.
std::optional<std::vector<ByteSpan>> SearchUnits(const RegexExpression& expression,
                                                 const Text& text) {
    const SearchedText searched(text);
    return expression.Search(searched);
}

}  // namespace

RegexObject::RegexObject() : comShare_(std::in_place) {}

RegexObject::RegexObject(const RegexObject& other)
    : comShare_(std::in_place), expression_(other.expression_), matches_(other.matches_) {}

RegexObject& RegexObject::operator=(const RegexObject& other) {
    if (!comShare_) {
        comShare_.emplace();
    }
    expression_ = other.expression_;
    matches_ = other.matches_;
    return *this;
}

RegexObject::~RegexObject() {
    Destroy();
}

bool RegexObject::Execute(const Text& pattern, const Text& text, bool caseSensitive, bool multiLine,
                          bool global, bool quoteMark) {
    if (!comShare_) {
        comShare_.emplace();
    }
    Release();
    const RegexOptions options{!caseSensitive, multiLine, global};
    expression_ = std::make_shared<const RegexExpression>(
        quoteMark ? ExpandQuoteTokens(pattern) : pattern, options);
    std::optional<std::vector<ByteSpan>> found = SearchUnits(*expression_, text);
    if (!found) {
        return false;
    }
    matches_ = std::make_shared<const RegexMatches>(text.substr(0, text.find('\0')),
                                                    expression_->GroupCount(), std::move(*found));
    return true;
}

Text RegexObject::Pattern() const {
    return expression_ ? expression_->Pattern() : Text();
}

Text RegexObject::Replace(const Text& replacement) const {
    // The matches are exactly what the expression finds in the searched text
    // under the same options, so they are replaced without searching again.
    return matches_ ? ReplaceMatches(*matches_, replacement) : Text();
}

int RegexObject::MatchCount() const {
    return matches_ ? matches_->Count() : 0;
}

Text RegexObject::MatchText(int index, int* position) const {
    return SpanText(index, 0, position);
}

Text RegexObject::GroupText(int match, int group, int* position) const {
    // Group 0 is the whole match to the engine, but names no group here.
    return SpanText(match, group > 0 ? group : -1, position);
}

Text RegexObject::SpanText(int match, int group, int* position) const {
    const std::optional<ByteSpan> span = matches_ ? matches_->Span(match - 1, group) : std::nullopt;
    if (position != nullptr) {
        *position = span ? span->start : -1;
    }
    return span ? matches_->TextOf(*span) : Text();
}

int RegexObject::GroupCount() const {
    return matches_ ? matches_->GroupCount(0) : 0;
}

RegexObject RegexObject::Copy() const {
    return RegexObject(*this);
}

void RegexObject::Destroy() {
    Release();
    comShare_.reset();
}

void RegexObject::Release() {
    matches_.reset();
    expression_.reset();
}

}  // namespace mvaddr
