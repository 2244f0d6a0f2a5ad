// Execute of the two patterns the tool runs (the video number out of a page
// address, the charset out of an HTML head), next to the same search done with
// plain PCRE2: compile, then every match over a ready UTF-16 text. Execute
// compiles afresh on every call as well, so the difference is the object's own
// work: the code page step, byte positions and the shared match list.

#include <benchmark/benchmark.h>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <string>

#include "ToolPatternTexts.h"
#include "script/RegexObject.h"

namespace {

std::u16string Widen(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// The first group of the first match, or "" when nothing matches.
std::u16string PlainPcre2(const std::u16string& pattern, const std::u16string& subject) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_CASELESS | PCRE2_MULTILINE, &error,
                      &errorOffset, nullptr);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    const auto* units = reinterpret_cast<PCRE2_SPTR>(subject.data());
    std::u16string first;
    uint32_t flags = 0;
    for (PCRE2_SIZE start = 0; start <= subject.size();) {
        const int found = pcre2_match(code, units, subject.size(), start, flags, data, nullptr);
        flags = PCRE2_NO_UTF_CHECK;
        if (found < 0) {
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        if (first.empty() && found > 1) {
            first = subject.substr(ovector[2], ovector[3] - ovector[2]);
        }
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return first;
}

void RunObject(benchmark::State& state, const char* pattern, const std::string& text) {
    for (auto _ : state) {
        mvaddr::RegexObject regex;
        regex.Execute(pattern, text);
        benchmark::DoNotOptimize(regex.GroupText(1, 1));
    }
}

void RunPlain(benchmark::State& state, const char* pattern, const std::string& text) {
    const std::u16string widePattern = Widen(pattern);
    const std::u16string subject = Widen(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainPcre2(widePattern, subject));
    }
}

void BM_Object_NumberOfPageAddress(benchmark::State& state) {
    RunObject(state, kNumberPattern, PageAddress());
}
void BM_Pcre2_NumberOfPageAddress(benchmark::State& state) {
    RunPlain(state, kNumberPattern, PageAddress());
}
void BM_Object_CharsetOfHtmlHead(benchmark::State& state) {
    RunObject(state, kCharsetPattern, HtmlHead());
}
void BM_Pcre2_CharsetOfHtmlHead(benchmark::State& state) {
    RunPlain(state, kCharsetPattern, HtmlHead());
}

BENCHMARK(BM_Object_NumberOfPageAddress);
BENCHMARK(BM_Pcre2_NumberOfPageAddress);
BENCHMARK(BM_Object_CharsetOfHtmlHead);
BENCHMARK(BM_Pcre2_CharsetOfHtmlHead);

}  // namespace

BENCHMARK_MAIN();
