// How long a parse takes as the user sees it: from the click of "开始解析"
// to the status "人品还不错诶！解析成功~", against the fake video-address
// interface on 127.0.0.1. Reports the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <vector>

#include "FakeVideoServer.h"
#include "OffscreenTool.h"
#include "app/MainWindow.h"
#include "app/ToolTexts.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace mvaddr;

double Percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    return samples[index];
}

// Times each click of "开始解析" until the window shows the success status.
std::vector<double> ClicksToParsedMillis(benchmark::State& state, MainWindow& window) {
    const Text succeeded = Texts().parseSucceeded;
    std::vector<double> millis;
    for (auto _ : state) {
        window.statusLine().setContent("");
        const Clock::time_point start = Clock::now();
        QTest::mouseClick(&window.startParseButton(), Qt::LeftButton);
        while (window.statusLine().content() != succeeded) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        state.SetIterationTime(took.count() / 1000.0);
        millis.push_back(took.count());
    }
    return millis;
}

void BM_ClickToParsed(benchmark::State& state) {
    testing::FakeVideoServer server;
    std::vector<double> millis;
    {
        const bench::OffscreenTool tool(Settings{.videoUrlEndpoint = Text(server.Endpoint())});
        millis = ClicksToParsedMillis(state, tool.window());
    }
    state.counters["median_ms"] = Percentile(millis, 0.5);
    state.counters["p99_ms"] = Percentile(millis, 0.99);

    // Let the last workers end before the server goes.
    QTest::qWait(200);
}
BENCHMARK(BM_ClickToParsed)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace
