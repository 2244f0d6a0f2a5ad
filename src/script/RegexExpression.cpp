#include "script/RegexExpression.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>

#include "script/BytePositions.h"
#include "script/RegexDialect.h"

namespace mvaddr {
namespace {

struct CompileContextDeleter {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

// Line feed is the only line end: it stops a dot and anchors ^ and $ in
// multi-line mode. Made once and only read afterwards, so threads may share it.
pcre2_compile_context* CompileContext() {
    static const std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context = [] {
        pcre2_compile_context* made = pcre2_compile_context_create(nullptr);
        if (made != nullptr) {
            pcre2_set_newline(made, PCRE2_NEWLINE_LF);
        }
        return std::unique_ptr<pcre2_compile_context, CompileContextDeleter>(made);
    }();
    return context.get();
}

uint32_t CompileFlags(const RegexOptions& options) {
    // UTF mode makes a character (not a byte) the unit of matching; without
    // the UCP flag \d, \s and \w stay ASCII. The pattern language's "[]"
    // never matches and "[^]" matches any character, and a back-reference to
    // a group that took no part (or comes later) matches the empty text.
    // NEVER_UCP and NEVER_BACKSLASH_C guard against syntax the translation
    // never writes.
    uint32_t flags = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_ALLOW_EMPTY_CLASS |
                     PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
    if (options.ignoreCase) {
        flags |= PCRE2_CASELESS;
    }
    if (options.multiLine) {
        flags |= PCRE2_MULTILINE;
    }
    return flags;
}

PCRE2_SPTR AsPcre(const std::u16string& units) {
    return reinterpret_cast<PCRE2_SPTR>(units.data());
}

// The unit where the character after the one at `unit` begins.
std::size_t NextCharacter(const std::u16string& units, std::size_t unit) {
    const bool pair = unit + 1 < units.size() && (units[unit] & 0xFC00) == 0xD800 &&
                      (units[unit + 1] & 0xFC00) == 0xDC00;
    return unit + (pair ? 2 : 1);
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Writes the spans of each match in bytes, after those of the matches before.
class MatchSpanWriter {
  public:
    MatchSpanWriter(const SearchedText& text, std::size_t spansPerMatch)
        : positions_(text), oneBytePerUnit_(text.OneBytePerUnit()), spansPerMatch_(spansPerMatch) {}

    // The first `found` pairs of `ovector` are the engine's unit positions of
    // the match and its groups; the groups after them took no part.
    void Append(const PCRE2_SIZE* ovector, std::size_t found, std::vector<ByteSpan>* spans) {
        const std::size_t took = std::min(found, spansPerMatch_);
        if (oneBytePerUnit_) {
            for (std::size_t group = 0; group < spansPerMatch_; ++group) {
                spans->push_back(group < took && ovector[2 * group] != PCRE2_UNSET
                                     ? ByteSpan{static_cast<int>(ovector[2 * group]),
                                                static_cast<int>(ovector[2 * group + 1])}
                                     : ByteSpan::Nowhere());
            }
        } else if (InWalkOrder(ovector, took)) {
            AppendInWalkOrder(ovector, took, spans);
        } else {
            AppendSorted(ovector, took, spans);
        }
    }

  private:
    struct Bound {
        PCRE2_SIZE unit;
        int* byte;
    };

    // Whether the match's start, the bounds of its groups in order and its
    // end never go back, as for a pattern whose groups follow one another.
    static bool InWalkOrder(const PCRE2_SIZE* ovector, std::size_t took) {
        PCRE2_SIZE last = ovector[0];
        for (std::size_t group = 1; group < took; ++group) {
            if (ovector[2 * group] == PCRE2_UNSET) {
                continue;
            }
            if (ovector[2 * group] < last || ovector[2 * group + 1] < ovector[2 * group]) {
                return false;
            }
            last = ovector[2 * group + 1];
        }
        return ovector[1] >= last;
    }

    int ByteOf(PCRE2_SIZE unit) { return static_cast<int>(positions_.ByteOf(unit)); }

    void AppendInWalkOrder(const PCRE2_SIZE* ovector, std::size_t took,
                           std::vector<ByteSpan>* spans) {
        const std::size_t whole = spans->size();
        spans->push_back({ByteOf(ovector[0]), -1});
        // The next match begins at or after this one.
        positions_.Mark();
        for (std::size_t group = 1; group < spansPerMatch_; ++group) {
            if (group < took && ovector[2 * group] != PCRE2_UNSET) {
                const int start = ByteOf(ovector[2 * group]);
                spans->push_back({start, ByteOf(ovector[2 * group + 1])});
            } else {
                spans->push_back(ByteSpan::Nowhere());
            }
        }
        (*spans)[whole].end = ByteOf(ovector[1]);
    }

    // Groups that nest or look ahead past the match: the bounds are told in
    // increasing order, so that the walk over the text still goes forward.
    void AppendSorted(const PCRE2_SIZE* ovector, std::size_t took, std::vector<ByteSpan>* spans) {
        const std::size_t first = spans->size();
        spans->resize(first + spansPerMatch_, ByteSpan::Nowhere());
        ByteSpan* match = spans->data() + first;
        bounds_.clear();
        for (std::size_t group = 0; group < took; ++group) {
            if (ovector[2 * group] != PCRE2_UNSET) {
                bounds_.push_back({ovector[2 * group], &match[group].start});
                bounds_.push_back({ovector[2 * group + 1], &match[group].end});
            }
        }
        std::sort(bounds_.begin(), bounds_.end(),
                  [](const Bound& a, const Bound& b) { return a.unit < b.unit; });
        for (std::size_t i = 0; i < bounds_.size(); ++i) {
            *bounds_[i].byte = ByteOf(bounds_[i].unit);
            if (i == 0) {
                positions_.Mark();
            }
        }
    }

    BytePositions positions_;
    bool oneBytePerUnit_;
    std::size_t spansPerMatch_;
    std::vector<Bound> bounds_;
};

}  // namespace

struct RegexExpression::Code {
    explicit Code(pcre2_code* compiled) : code(compiled) {
        pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groupCount);
    }
    ~Code() { pcre2_code_free(code); }
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;

    pcre2_code* code;
    uint32_t groupCount = 0;
};

RegexExpression::RegexExpression(const Text& pattern, RegexOptions options)
    : pattern_(pattern.substr(0, pattern.find('\0'))), options_(options) {
    const std::optional<std::u16string> translated =
        TranslateRegexDialect(SearchedText(pattern_).Units());
    if (!translated) {
        return;
    }
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* compiled =
        pcre2_compile(AsPcre(*translated), translated->size(), CompileFlags(options_), &error,
                      &errorOffset, CompileContext());
    if (compiled != nullptr) {
        code_ = std::make_unique<Code>(compiled);
    }
}

RegexExpression::~RegexExpression() = default;

int RegexExpression::GroupCount() const {
    return code_ ? static_cast<int>(code_->groupCount) : 0;
}

std::optional<std::vector<ByteSpan>> RegexExpression::Search(const SearchedText& text) const {
    if (!code_) {
        return std::nullopt;
    }
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code_->code, nullptr));
    if (!data) {
        return std::nullopt;
    }
    const std::u16string& units = text.Units();
    MatchSpanWriter writer(text, code_->groupCount + 1);
    std::vector<ByteSpan> spans;
    uint32_t checkFlag = 0;  // the text is checked once, on the first call
    for (std::size_t start = 0; start <= units.size();) {
        const int found = pcre2_match(code_->code, AsPcre(units), units.size(), start, checkFlag,
                                      data.get(), nullptr);
        checkFlag = PCRE2_NO_UTF_CHECK;
        if (found == PCRE2_ERROR_NOMATCH) {
            break;
        }
        if (found < 0) {
            return std::nullopt;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        writer.Append(ovector, static_cast<std::size_t>(found), &spans);
        if (!options_.global) {
            break;
        }
        start = ovector[1] > ovector[0] ? ovector[1] : NextCharacter(units, ovector[0]);
    }
    return spans;
}

}  // namespace mvaddr
