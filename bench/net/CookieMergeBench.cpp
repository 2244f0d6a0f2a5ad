// Cookie lists of ten thousand entries: the merge on its own, the reading of
// an answer's Set-Cookie lines (and of a header folded ten thousand times),
// and a whole call with a one-second time-out whose answer sets as many
// cookies as the caller holds.
#include <benchmark/benchmark.h>

#include <string>

#include "ScriptedHttpServer.h"
#include "net/CookieMerge.h"
#include "net/ResponseHeaders.h"
#include "net/WebRequest.h"

namespace {

using mvaddr::Text;
using mvaddr::testing::ReceivedRequest;
using mvaddr::testing::ScriptedHttpServer;
using mvaddr::testing::ScriptedReply;

constexpr int kCookies = 10000;

// "c0=v0; c2=v2; ...": every `step`-th name from `first` on.
Text CookieList(int first, int step, const char* value) {
    Text list;
    for (int i = 0; i < kCookies; ++i) {
        list += (i == 0 ? "c" : "; c") + std::to_string(first + i * step) + "=" + value;
    }
    return list;
}

// Half of the new cookies replace old ones, the other half are new names.
void BM_MergeTenThousandIntoTenThousand(benchmark::State& state) {
    const Text old = CookieList(0, 1, "old");
    const Text fresh = CookieList(0, 2, "new");
    for (auto _ : state) {
        Text cookies = old;
        Text newCookies = fresh;
        benchmark::DoNotOptimize(mvaddr::MergeCookies(cookies, newCookies));
    }
}

// Short lines: libcurl takes at most 300 KiB of headers.
std::string SetCookieLines() {
    std::string lines;
    for (int i = 0; i < kCookies; ++i) {
        lines += "Set-Cookie: c" + std::to_string(2 * i) + "=n\r\n";
    }
    return lines;
}

void BM_ReadTenThousandSetCookieLines(benchmark::State& state) {
    const Text raw = "HTTP/1.1 200 OK\r\n" + SetCookieLines() + "\r\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(mvaddr::ParseResponseHeaders(raw));
    }
}

// One header continued by ten thousand folded lines.
void BM_ReadTenThousandFoldedLines(benchmark::State& state) {
    Text raw = "HTTP/1.1 200 OK\r\nSet-Cookie: a=1";
    for (int i = 0; i < kCookies; ++i) {
        raw += "\r\n  folded value";
    }
    raw += "\r\n\r\n";
    for (auto _ : state) {
        benchmark::DoNotOptimize(mvaddr::ParseResponseHeaders(raw));
    }
}

// Must end well within twelve times its one-second time-out.
void BM_CallSettingTenThousandCookies(benchmark::State& state) {
    const std::string answer = "HTTP/1.1 200 OK\r\n" + SetCookieLines() +
                               "Content-Length: 2\r\nConnection: close\r\n\r\nok";
    ScriptedHttpServer server(
        [&answer](const ReceivedRequest&) { return ScriptedReply{{answer}}; });
    const Text old = CookieList(0, 1, "old");
    for (auto _ : state) {
        Text cookies = old;
        Text statusText;
        mvaddr::WebRequest(server.Url(), 0, "", &cookies, nullptr, "", nullptr, false, "", "", "",
                           "", "", 1, nullptr, &statusText);
        if (statusText != "200 OK") {
            state.SkipWithError("the call failed");
            break;
        }
    }
}

BENCHMARK(BM_MergeTenThousandIntoTenThousand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTenThousandSetCookieLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTenThousandFoldedLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallSettingTenThousandCookies)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
