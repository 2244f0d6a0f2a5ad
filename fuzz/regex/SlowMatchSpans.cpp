/*
 * Computes a pattern's matches in code page 936 text the plain way. The text is cut at its first
 * NUL, converted to UTF-16 with ICU while the source byte of each unit is recorded, and the
 * translated pattern is compiled with PCRE2 for 16-bit units. Each match's unit offsets are then
 * looked up in that table, so spans come back as bytes of the original text.
 */
#include "SlowMatchSpans.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include <unicode/ucnv.h>

#include <cstdint>
#include <memory>

#include "script/RegexDialect.h"
#include "script/SearchedText.h"

namespace {

// The text's units and, for every unit and one past the last, the byte
// where its character begins.
struct UnitTable {
    std::u16string units;
    // Holds units.size() + 1 entries, so an end offset at the end of the text still finds its
    // byte.
    std::vector<int> byteOfUnit;
};

UnitTable ConvertWithOffsets(const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, void (*)(UConverter*)> converter(
        ucnv_open("windows-936-2000", &status), ucnv_close);
    UnitTable table;
    // One unit per byte is enough room, since each character of the code page takes at least one
    // byte and gives one unit.
    table.units.resize(bytes.size());
    std::vector<int32_t> offsets(bytes.size());
    UChar* target = table.units.data();
    const char* source = bytes.data();
    // With flush set, the whole input is converted in this one call, and offsets[i] receives the
    // source byte of unit i.
    ucnv_toUnicode(converter.get(), &target, table.units.data() + table.units.size(), &source,
                   bytes.data() + bytes.size(), offsets.data(), true, &status);
    // Shrinks to the units actually written.
    table.units.resize(static_cast<std::size_t>(target - table.units.data()));
    table.byteOfUnit.assign(offsets.begin(), offsets.begin() + table.units.size());
    // Sentinel for end offsets: for the text "ab", units 2 and byteOfUnit {0, 1, 2}.
    table.byteOfUnit.push_back(static_cast<int>(bytes.size()));
    return table;
}

uint32_t CompileFlags(bool caseSensitive, bool multiLine) {
    uint32_t flags = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALLOW_EMPTY_CLASS |
                     PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
    if (!caseSensitive) {
        flags |= PCRE2_CASELESS;
    }
    if (multiLine) {
        flags |= PCRE2_MULTILINE;
    }
    return flags;
}

}  // namespace

std::optional<std::vector<SlowMatch>> SlowMatchSpans(const std::string& pattern,
                                                     const std::string& text, bool caseSensitive,
                                                     bool multiLine, bool global) {
    // With no NUL, find gives npos and the whole text is kept.
    const std::string searched = text.substr(0, text.find('\0'));
    const std::optional<std::u16string> translated =
        mvaddr::TranslateRegexDialect(mvaddr::SearchedText(pattern).Units());
    if (!translated) {
        return std::nullopt;
    }
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // Only LF ends a line for "$" and for "^" in multiline mode.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated->data()), translated->size(),
                      CompileFlags(caseSensitive, multiLine), &error, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (code == nullptr) {
        return std::nullopt;
    }
    uint32_t groups = 0;
    // Each SlowMatch gets groups + 1 spans; entry 0 is the whole match.
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    const UnitTable table = ConvertWithOffsets(searched);
    const auto* units = reinterpret_cast<PCRE2_SPTR>(table.units.data());
    std::optional<std::vector<SlowMatch>> matches(std::in_place);
    // The "<=" lets an empty match at the very end be tried, as "$" on "ab" at unit 2.
    for (PCRE2_SIZE start = 0; start <= table.units.size();) {
        const int found = pcre2_match(code, units, table.units.size(), start, 0, data, nullptr);
        if (found < 0) {
            // No match ends the search normally; any other engine error discards all matches found
            // so far.
            if (found != PCRE2_ERROR_NOMATCH) {
                matches.reset();
            }
            break;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        SlowMatch match(groups + 1);
        // found is one past the highest group that was set; later groups keep start -1.
        for (int group = 0; group < found && group <= static_cast<int>(groups); ++group) {
            if (ovector[2 * group] != PCRE2_UNSET) {
                match[group] = {table.byteOfUnit[ovector[2 * group]],
                                table.byteOfUnit[ovector[2 * group + 1]]};
            }
        }
        matches->push_back(match);
        if (!global) {
            break;
        }
        // After an empty match, one character further: a unit, or a pair of
        // surrogates, which the code page never gives.
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return matches;
}
