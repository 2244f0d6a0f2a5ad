// Any pattern, text and replacement: the object never crashes, and every
// match or group it reports is the text found at its byte position.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/RegexObject.h"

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
