// Any pattern, text and replacement: the object never crashes, and every
// match or group it reports is the text found at its byte position. The
// pattern's translation into the engine's syntax keeps to the small grammar
// of constructs both read alike and always compiles, or the pattern is
// refused and Execute fails.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <fuzzer/FuzzedDataProvider.h>
#include <pcre2.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "TranslatedPatternGrammar.h"
#include "script/RegexDialect.h"
#include "script/RegexObject.h"
#include "script/SearchedText.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckSpan(const std::string& text, const std::string& found, int position) {
    if (position < 0) {
        Require(found.empty());
        return;
    }
    Require(static_cast<std::size_t>(position) + found.size() <= text.size());
    Require(text.compare(static_cast<std::size_t>(position), found.size(), found) == 0);
}

// Whether the engine compiles `translated`, or refuses it only for its own
// size limits. Of the expression's options only these decide what compiles.
bool CompilesOrIsTooLarge(const std::u16string& translated) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(),
                      PCRE2_UTF | PCRE2_ALLOW_EMPTY_CLASS, &error, &offset, nullptr);
    pcre2_code_free(code);
    return code != nullptr || error == PCRE2_ERROR_PATTERN_TOO_LARGE ||
           error == PCRE2_ERROR_PATTERN_TOO_COMPLICATED || error == PCRE2_ERROR_HEAP_FAILED;
}

void CheckTranslation(const std::string& pattern, bool ran) {
    const std::optional<std::u16string> translated =
        mvaddr::TranslateRegexDialect(mvaddr::SearchedText(pattern).Units());
    if (!translated) {
        Require(!ran);
        return;
    }
    Require(KeepsToTranslatedGrammar(*translated));
    Require(CompilesOrIsTooLarge(*translated));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool caseSensitive = input.ConsumeBool();
    const bool multiLine = input.ConsumeBool();
    const bool global = input.ConsumeBool();
    const bool quoteMark = input.ConsumeBool();
    const std::string pattern = input.ConsumeRandomLengthString(64);
    const std::string replacement = input.ConsumeRandomLengthString(32);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const std::string searched = text.substr(0, text.find('\0'));

    mvaddr::RegexObject regex;
    const bool ran = regex.Execute(pattern, text, caseSensitive, multiLine, global, quoteMark);
    const int count = regex.MatchCount();
    Require(ran || count == 0);
    CheckTranslation(regex.Pattern(), ran);
    const int groups = regex.GroupCount();
    for (int match = 1; match <= count; ++match) {
        int position = -1;
        const std::string found = regex.MatchText(match, &position);
        Require(position >= 0);
        CheckSpan(searched, found, position);
        for (int group = 1; group <= groups; ++group) {
            const std::string part = regex.GroupText(match, group, &position);
            CheckSpan(searched, part, position);
        }
    }
    const std::string replaced = regex.Replace(replacement);
    Require(ran || replaced.empty());
    if (ran && count == 0) {
        Require(replaced == searched);
    }
    mvaddr::RegexObject copy = regex.Copy();
    Require(copy.MatchCount() == count);
    return 0;
}
