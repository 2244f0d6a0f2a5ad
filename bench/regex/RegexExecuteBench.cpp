// Execute with every match, next to the same job done by hand in the same run:
// convert the code page 936 text to UTF-16 with ICU, compile the pattern with
// PCRE2, find every match and keep the spans of its groups. Four workloads: the
// tool's two patterns on their usual texts, every link of a 1 MB HTML page, and
// every word of a 10 MB text.
//
// Time: rounds that run the job by hand and Execute one after the other, so
// that both meet the same load on a shared machine; the table gives the
// median of each and the ratio of the medians, and the range of the per-round
// ratios. Short jobs are repeated within a round and the round's time divided.
// Page faults are dear on a virtual machine (10 to 30 us each on the one this
// was written on), and glibc's sliding mmap threshold lets the calls before
// decide which job finds its large blocks still mapped. So the times are taken
// three times: with the allocator as it comes (as a caller meets it), then
// twice with that history taken out: with freed memory kept mapped (the
// allocator never gives it back, so after the first round neither job faults:
// the work alone), and with the free memory given back before every job (each
// job faults in every page it touches, as a call in a process with no room
// ready does).
//
// Memory: each job runs once in a child process forked before anything large is
// made; the child makes the text, runs the job and reads its peak resident set
// (VmHWM), which starts at the resident set of the fork. The figure is the
// growth of the peak over the resident set at the start of the child: the text,
// everything the job allocates and touches, and what it holds at its end.

#define PCRE2_CODE_UNIT_WIDTH 16
#include <malloc.h>
#include <pcre2.h>
#include <sys/wait.h>
#include <unicode/ucnv.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ToolPatternTexts.h"
#include "script/RegexObject.h"

namespace {

// Two-byte characters of code page 936 from a block where every pair is assigned.
void AppendChinese(std::string* text, std::uint32_t seed) {
    text->push_back(static_cast<char>(0xB0 + seed % 0x27));
    text->push_back(static_cast<char>(0xA1 + (seed / 0x27) % 0x5E));
}

// A small linear congruential generator, so that every run sees the same texts.
class Numbers {
  public:
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }

  private:
    std::uint32_t state_ = 12345;
};

// A 1 MB list page: 10,000 links, each with a Chinese title, in list items
// with a Chinese line of text between them.
std::string HtmlPage() {
    constexpr int kLinks = 10000;
    constexpr std::size_t kSize = 1000000;
    Numbers numbers;
    std::string page;
    page.reserve(kSize + 256);
    page += "<html><head><title>list</title></head><body><ul>\n";
    for (int link = 0; link < kLinks; ++link) {
        std::string title;
        for (int i = 0; i < 4; ++i) {
            AppendChinese(&title, numbers.Next());
        }
        title += ' ';
        title += std::to_string(link);
        page += "<li><a href=\"/video/";
        page += std::to_string(100000 + link);
        page += ".html?from=list\" title=\"";
        page += title;
        page += "\">";
        page += title;
        page += "</a>";
        for (int i = 0; i < 6; ++i) {
            AppendChinese(&page, numbers.Next());
        }
        page += "</li>\n";
    }
    while (page.size() + 20 < kSize) {
        page += "<p>end of list</p>\n";
    }
    page += "</ul></body></html>\n";
    return page;
}

// About 10 MB of ASCII words, one in five followed by a Chinese word: exactly
// 1,000,000 words of ASCII letters, which \w+ matches, and Chinese between
// them, which it does not.
std::string WordText() {
    constexpr int kWords = 1000000;
    Numbers numbers;
    std::string text;
    text.reserve(10700000);
    for (int word = 0; word < kWords; ++word) {
        const std::uint32_t length = 4 + numbers.Next() % 10;
        for (std::uint32_t i = 0; i < length; ++i) {
            text.push_back(static_cast<char>('a' + numbers.Next() % 26));
        }
        text.push_back(word % 10 == 9 ? '\n' : ' ');
        if (word % 5 == 4) {
            AppendChinese(&text, numbers.Next());
            AppendChinese(&text, numbers.Next());
            text.push_back(' ');
        }
    }
    return text;
}

struct Workload {
    const char* name;
    const char* pattern;
    std::string (*makeText)();
    int rounds;
    int callsPerRound;
};

const Workload kWorkloads[] = {
    {"tool: number of a page address", kNumberPattern, PageAddress, 15, 20000},
    {"tool: charset of an HTML head", kCharsetPattern, HtmlHead, 15, 4000},
    {"1 MB HTML page, 10,000 links", "<a href=\"([^\"]+)\" title=\"([^\"]*)\">", HtmlPage, 15, 4},
    {"10 MB text, 1,000,000 words", "\\w+", WordText, 8, 1},
};

// The converter the job by hand uses; opened once, as the object keeps its own.
UConverter* HandConverter() {
    static UConverter* converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* opened = ucnv_open("windows-936-2000", &status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "no code page 936 converter\n");
            std::exit(1);
        }
        return opened;
    }();
    return converter;
}

std::u16string HandUnits(const std::string& bytes) {
    std::u16string units(bytes.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_toUChars(HandConverter(), units.data(), static_cast<int32_t>(units.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    units.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return units;
}

// The job by hand: every match's group spans, in UTF-16 units, in one array.
std::vector<PCRE2_SIZE> ByHand(const char* pattern, const std::string& text) {
    const std::u16string units = HandUnits(text);
    const std::u16string patternUnits = HandUnits(pattern);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(patternUnits.data()), patternUnits.size(),
                      PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_CASELESS | PCRE2_MULTILINE, &error,
                      &errorOffset, nullptr);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(units.data());
    std::vector<PCRE2_SIZE> spans;
    uint32_t flags = 0;
    for (PCRE2_SIZE start = 0; start <= units.size();) {
        if (pcre2_match(code, subject, units.size(), start, flags, data, nullptr) < 0) {
            break;
        }
        flags = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        spans.insert(spans.end(), ovector, ovector + 2 * (groups + 1));
        start = ovector[1] > ovector[0] ? ovector[1] : ovector[0] + 1;
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    return spans;
}

std::size_t RunByHand(const char* pattern, const std::string& text) {
    return ByHand(pattern, text).size();
}

std::size_t RunExecute(const char* pattern, const std::string& text) {
    mvaddr::RegexObject regex;
    regex.Execute(pattern, text);
    return static_cast<std::size_t>(regex.MatchCount());
}

using Job = std::size_t (*)(const char*, const std::string&);

// Kilobytes of the status line `field` ("VmRSS:", "VmHWM:") of this process.
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        long kilobytes = 0;
        if (name == field && status >> kilobytes) {
            return kilobytes;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// The growth of the peak resident set of a child that makes the text and runs
// the job once, in MB; negative when the child could not tell.
double PeakMegabytes(const Workload& workload, Job job) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const long start = StatusKilobytes("VmRSS:");
        const std::string text = workload.makeText();
        volatile std::size_t found = job(workload.pattern, text);
        (void)found;
        const long growth = StatusKilobytes("VmHWM:") - start;
        const bool written = write(pipeEnds[1], &growth, sizeof growth) == sizeof growth;
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    long growth = -1024;
    if (child < 0 || read(pipeEnds[0], &growth, sizeof growth) != sizeof growth) {
        growth = -1024;
    }
    close(pipeEnds[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return static_cast<double>(growth) / 1024.0;
}

// How the memory a job frees is handled before the next one.
enum class FreedMemory { kAsTheAllocatorLikes, kKeptMapped, kGivenBack };

double Seconds(Job job, const Workload& workload, const std::string& text, FreedMemory freed) {
    if (freed == FreedMemory::kGivenBack) {
        malloc_trim(0);
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t found = 0;
    for (int call = 0; call < workload.callsPerRound; ++call) {
        found += job(workload.pattern, text);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    if (found == 0) {
        std::fprintf(stderr, "%s: nothing found\n", workload.name);
    }
    return spent.count() / workload.callsPerRound;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Duration(double seconds) {
    char out[32];
    if (seconds < 1e-3) {
        std::snprintf(out, sizeof out, "%.2f us", seconds * 1e6);
    } else {
        std::snprintf(out, sizeof out, "%.1f ms", seconds * 1e3);
    }
    return out;
}

void CheckSameMatches(const Workload& workload, const std::string& text) {
    mvaddr::RegexObject regex;
    regex.Execute(workload.pattern, text);
    std::vector<PCRE2_SIZE> spans = ByHand(workload.pattern, text);
    const std::size_t perMatch = static_cast<std::size_t>(regex.GroupCount() + 1) * 2;
    if (static_cast<std::size_t>(regex.MatchCount()) * perMatch != spans.size()) {
        std::fprintf(stderr, "%s: Execute and the job by hand disagree\n", workload.name);
        std::exit(1);
    }
}

void Measure(const Workload& workload, const std::string& text, FreedMemory freed) {
    // An untimed round first, so that what is made once per thread or
    // process (converters, tables) counts for neither.
    Seconds(RunByHand, workload, text, freed);
    Seconds(RunExecute, workload, text, freed);
    std::vector<double> hand, execute, ratios;
    for (int round = 0; round < workload.rounds; ++round) {
        // Every other round Execute goes first, so that neither job always
        // meets the heap as the other one left it.
        if (round % 2 == 0) {
            hand.push_back(Seconds(RunByHand, workload, text, freed));
            execute.push_back(Seconds(RunExecute, workload, text, freed));
        } else {
            execute.push_back(Seconds(RunExecute, workload, text, freed));
            hand.push_back(Seconds(RunByHand, workload, text, freed));
        }
        ratios.push_back(execute.back() / hand.back());
    }
    std::printf("%-32s | %9s | %9s | %5.2fx (%.2f-%.2f)\n", workload.name,
                Duration(Median(hand)).c_str(), Duration(Median(execute)).c_str(),
                Median(execute) / Median(hand), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::fflush(stdout);
}

void PrintTimeHeading(const char* title) {
    std::printf("\n%s\n%-32s | %9s | %9s | %s\n", title, "workload", "by hand", "Execute",
                "ratio (per round)");
}

}  // namespace

int main() {
    // Peaks first, while this process is still small, with the allocator as
    // it comes.
    std::printf("%-32s | %9s | %9s\n", "peak memory of one run", "by hand", "Execute");
    for (const Workload& workload : kWorkloads) {
        std::printf("%-32s | %6.1f MB | %6.1f MB\n", workload.name,
                    PeakMegabytes(workload, RunByHand), PeakMegabytes(workload, RunExecute));
        std::fflush(stdout);
    }
    std::vector<std::string> texts;
    for (const Workload& workload : kWorkloads) {
        texts.push_back(workload.makeText());
        CheckSameMatches(workload, texts.back());
    }
    PrintTimeHeading("time, the allocator as it comes");
    for (std::size_t i = 0; i < std::size(kWorkloads); ++i) {
        Measure(kWorkloads[i], texts[i], FreedMemory::kAsTheAllocatorLikes);
    }
    // Large blocks from the heap, and a free top never given back unasked.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    PrintTimeHeading("time, freed memory kept mapped (the work alone)");
    for (std::size_t i = 0; i < std::size(kWorkloads); ++i) {
        Measure(kWorkloads[i], texts[i], FreedMemory::kKeptMapped);
    }
    PrintTimeHeading("time, free memory given back before each job (the work and its page faults)");
    for (std::size_t i = 0; i < std::size(kWorkloads); ++i) {
        Measure(kWorkloads[i], texts[i], FreedMemory::kGivenBack);
    }
    return 0;
}
