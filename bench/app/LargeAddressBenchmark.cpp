// How long the window is busy when the user copies or opens the largest
// address an answer can hold (the HTTP client's body limit), ASCII and
// Chinese, on Qt's offscreen platform with the URL handler stubbed out.
#include <benchmark/benchmark.h>

#include <utility>

#include "OffscreenTool.h"
#include "app/Globals.h"
#include "app/ResultCommands.h"
#include "net/WebRequest.h"

namespace {

using namespace mvaddr;

// An http address filling the body limit; `unit` repeats after the host
// ("\xD6\xD0" is a Chinese character in code page 936).
Text LargestAddress(const Text& unit) {
    Text address = "http://127.0.0.1/";
    while (address.size() + unit.size() <= kMaxResponseBodyBytes) {
        address += unit;
    }
    return address;
}

// Stores the standard-definition address as a parse worker does.
void StoreStandardAddress(Text address) {
    VideoAddressStore& store = VideoAddresses();
    store.storeIfLatest(store.beginParse(), {std::move(address), "", ""});
}

void BM_CopyLargestAddress(benchmark::State& state, const Text& unit) {
    const bench::OffscreenTool tool;
    StoreStandardAddress(LargestAddress(unit));
    for (auto _ : state) {
        CopyAddress(Quality::Standard, false);
    }
}
BENCHMARK_CAPTURE(BM_CopyLargestAddress, ascii, Text("a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyLargestAddress, chinese, Text("\xD6\xD0"))->Unit(benchmark::kMillisecond);

void BM_OpenLargestAddress(benchmark::State& state, const Text& unit) {
    const bench::OffscreenTool tool;
    StoreStandardAddress(LargestAddress(unit));
    for (auto _ : state) {
        OnResultCaptionClick(Quality::Standard);
    }
}
BENCHMARK_CAPTURE(BM_OpenLargestAddress, ascii, Text("a"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenLargestAddress, chinese, Text("\xD6\xD0"))->Unit(benchmark::kMillisecond);

}  // namespace
