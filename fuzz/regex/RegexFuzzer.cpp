// Any pattern, text and replacement: the object never crashes, and every
// match or group it reports is the text found at its byte position. The
// pattern's translation into the engine's syntax keeps to the small grammar
// of constructs both read alike and always compiles, or the pattern is
// refused and Execute fails. The byte span of every match and group is the
// one a plain, slow search finds with a table of every unit's byte offset,
// also on texts built from one- and two-byte characters (lead bytes 0x81 to
// 0xFE, followed by any second byte, so that some pairs are malformed).

#define PCRE2_CODE_UNIT_WIDTH 16
#include <fuzzer/FuzzedDataProvider.h>
#include <pcre2.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "SlowMatchSpans.h"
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

// A text of one- and two-byte characters: each byte below 0x80 stands for
// itself (a zero byte for a space), each other one for a lead byte of the
// code page, which takes the next byte as its second one.
std::string MixedText(FuzzedDataProvider& input) {
    std::string text;
    while (input.remaining_bytes() > 0) {
        const auto byte = input.ConsumeIntegral<unsigned char>();
        if (byte < 0x80) {
            text.push_back(byte == 0 ? ' ' : static_cast<char>(byte));
            continue;
        }
        text.push_back(static_cast<char>(0x81 + (byte - 0x80) % 0x7E));
        const auto second = input.ConsumeIntegral<unsigned char>();
        text.push_back(second == 0 ? '\x40' : static_cast<char>(second));
    }
    return text;
}

// The object's matches and groups lie where the slow search puts them.
void CheckAgainstSlowSearch(const mvaddr::RegexObject& regex, const std::string& searched,
                            bool caseSensitive, bool multiLine, bool global) {
    const auto slow = SlowMatchSpans(regex.Pattern(), searched, caseSensitive, multiLine, global);
    if (!slow) {
        return;
    }
    Require(regex.MatchCount() == static_cast<int>(slow->size()));
    for (std::size_t match = 0; match < slow->size(); ++match) {
        const SlowMatch& spans = (*slow)[match];
        const int number = static_cast<int>(match) + 1;
        for (std::size_t group = 0; group < spans.size(); ++group) {
            int position = -2;
            const std::string found =
                group == 0 ? regex.MatchText(number, &position)
                           : regex.GroupText(number, static_cast<int>(group), &position);
            const SlowSpan span = spans[group];
            Require(position == span.start);
            Require(found ==
                    (span.start < 0
                         ? std::string()
                         : searched.substr(static_cast<std::size_t>(span.start),
                                           static_cast<std::size_t>(span.end - span.start))));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool caseSensitive = input.ConsumeBool();
    const bool multiLine = input.ConsumeBool();
    const bool global = input.ConsumeBool();
    const bool quoteMark = input.ConsumeBool();
    const bool mixed = input.ConsumeBool();
    const std::string pattern = input.ConsumeRandomLengthString(64);
    const std::string replacement = input.ConsumeRandomLengthString(32);
    const std::string text = mixed ? MixedText(input) : input.ConsumeRemainingBytesAsString();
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
    if (ran) {
        CheckAgainstSlowSearch(regex, searched, caseSensitive, multiLine, global);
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
