// Sequential GETs of a 600-byte JSONP answer from a loopback server: through
// WebRequest and through a bare libcurl easy handle made afresh for each call.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "ScriptedHttpServer.h"
#include "net/WebRequest.h"

namespace {

using mvaddr::testing::HttpAnswer;
using mvaddr::testing::ReceivedRequest;
using mvaddr::testing::ScriptedHttpServer;

// A fixed call count means both benchmarks make the same number of requests to the same server.
constexpr int kCalls = 2000;
constexpr char kTarget[] = "/api/info/get-video-urls?callback=callback&videoId=1";

std::string JsonpAnswer() {
    std::string json =
        R"({"hcVideoUrl":"http://example.invalid/hc.mp4?sc=1","hdVideoUrl":"http://example.)"
        R"(invalid/hd.mp4?sc=2","heVideoUrl":"http://example.invalid/he.mp4?sc=3","pad":")";
    // The padding makes the whole answer exactly 600 bytes. The wrapper "callback(" and "\"})"
    // adds 12 bytes, the same length as the subtracted string, so the json grows to 588.
    json.append(600 - json.size() - std::string("callback(\"})").size(), 'x');
    return "callback(" + json + "\"})";
}

// The server starts on first use and serves both benchmarks. Its answer is built once, on the
// first request.
ScriptedHttpServer& Server() {
    static ScriptedHttpServer server([](const ReceivedRequest&) {
        static const std::string answer = JsonpAnswer();
        return HttpAnswer(200, "OK", {"Content-Type: application/javascript"}, answer);
    });
    return server;
}

// libcurl write callback: appends size * count bytes to the std::string given as WRITEDATA.
// Returning that same count tells libcurl that everything was taken.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void BM_WebRequest(benchmark::State& state) {
    const std::string url = Server().Url(kTarget);
    for (auto _ : state) {
        const mvaddr::Text body = mvaddr::WebRequest(url, 0);
        // A body of any other size than 600 means the answer arrived incomplete or altered, and
        // the run stops.
        if (body.size() != 600) {
            state.SkipWithError("wrong answer");
            break;
        }
    }
}

void BM_BareCurlHandle(benchmark::State& state) {
    const std::string url = Server().Url(kTarget);
    // Global init is done once, outside the timed loop. The easy handle is created and cleaned up
    // on every call, so each request pays for a new handle and its connection setup.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        std::string body;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        const CURLcode code = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (code != CURLE_OK || body.size() != 600) {
            state.SkipWithError("wrong answer");
            break;
        }
    }
}

BENCHMARK(BM_BareCurlHandle)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WebRequest)->Iterations(kCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
