// Create + Parse + the four reads of the parse worker on a typical
// video-address answer, and Parse of a 1 MiB document; nlohmann::json and
// RapidJSON parse the same texts (in UTF-8) into their own trees.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <nlohmann/json.hpp>
#include <string>

#include "script/JsonObject.h"
#include "text/CodePage.h"

namespace {

using mvaddr::JsonObject;
using mvaddr::Text;

// The four members the parse worker reads. The nlohmann and RapidJSON benchmarks look up the same
// names, so all three do equal work.
const char* const kMembers[] = {"message", "hcVideoUrl", "hdVideoUrl", "heVideoUrl"};

// About 600 bytes, as the site answers inside its callback wrapper.
std::string VideoAnswerUtf8() {
    // The adjacent raw strings join into one JSON object; the breaks fall inside values only. The
    // null, the array and the nested object give the parsers value types beyond strings.
    return R"({"error":false,"message":"","videoId":2658318,"videoName":"十年 (现场版) 陈奕迅 演唱会 高清)"
           R"(","artistName":"歌手","duration":263,"hcVideoUrl":"http://hc.yinyuetai.example/uploads/)"
           R"(videos/common/8A2C014A1C3EE0B2B2E9A2A5A1A4E1A5.flv?sc=a3c4b5e6f7a8b9c0&br=780&vid=2658318)"
           R"(&aid=1234&area=ML&vst=0","hdVideoUrl":"http://hd.yinyuetai.example/uploads/videos/common)"
           R"(/8A2C014A1C3EE0B2B2E9A2A5A1A4E1A5.mp4?sc=b3c4d5e6f7a8b9c0&br=1100&vid=2658318&aid=1234",)"
           R"("heVideoUrl":"http://he.yinyuetai.example/uploads/videos/common/8A2C014A1C3EE0B2B2E9A2A5)"
           R"(A1A4E1A5.mp4?sc=c3c4d5e6f7a8b9c0&br=3000&vid=2658318","shdVideoUrl":null,"tags":["现场",)"
           R"("流行","粤语"],"stats":{"plays":1234567,"likes":8910,"score":9.35}})";
}

// A document of at least 1 MiB: an array of answers with varied values.
std::string LargeDocumentUtf8() {
    // Whole answers are appended until the text reaches 1 << 20 bytes, so the document passes 1
    // MiB by less than one answer plus the closing "]}". At about 600 bytes per answer, that is
    // roughly 1,750 items.
    const std::string answer = VideoAnswerUtf8();
    std::string document = "{\"total\":0,\"items\":[";
    for (int i = 0; document.size() < (1u << 20); ++i) {
        document += (i > 0 ? "," : "") + answer;
    }
    return document + "]}";
}

// These function-local statics are built on their first call and shared by every later call and
// benchmark, so repeated calls inside the loops only return a reference.
const std::string& Utf8Answer() {
    static const std::string text = VideoAnswerUtf8();
    return text;
}
// JsonObject parses the text converted by Utf8ToAnsi, while the other two libraries parse the
// UTF-8 original. Bytes processed therefore uses each input's own size, and those sizes can
// differ.
const Text& AnsiAnswer() {
    static const Text text = mvaddr::Utf8ToAnsi(Utf8Answer());
    return text;
}
const std::string& Utf8Large() {
    static const std::string text = LargeDocumentUtf8();
    return text;
}
const Text& AnsiLarge() {
    static const Text text = mvaddr::Utf8ToAnsi(Utf8Large());
    return text;
}

void BM_Answer_JsonObject(benchmark::State& state) {
    for (auto _ : state) {
        // The object is made inside the loop, so its construction is timed along with Parse and
        // the four reads.
        JsonObject json;
        benchmark::DoNotOptimize(json.Parse(AnsiAnswer()));
        for (const char* member : kMembers) {
            benchmark::DoNotOptimize(json.MemberText(member));
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(AnsiAnswer().size()));
}

void BM_Answer_Nlohmann(benchmark::State& state) {
    for (auto _ : state) {
        const nlohmann::json json = nlohmann::json::parse(Utf8Answer());
        for (const char* member : kMembers) {
            const auto found = json.find(member);
            // A missing or non-string member gives an empty string. Copying into std::string makes
            // each library hand back text the caller owns.
            std::string text = found != json.end() && found->is_string() ? found->get<std::string>()
                                                                         : std::string();
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Utf8Answer().size()));
}

void BM_Answer_RapidJson(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document json;
        // The length is passed explicitly, so the parse does not scan for the terminator. The
        // parse result is not checked.
        json.Parse(Utf8Answer().c_str(), Utf8Answer().size());
        for (const char* member : kMembers) {
            const auto found = json.FindMember(member);
            std::string text = found != json.MemberEnd() && found->value.IsString()
                                   ? std::string(found->value.GetString())
                                   : std::string();
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Utf8Answer().size()));
}

void BM_Large_JsonObject(benchmark::State& state) {
    // A single JsonObject is reused across iterations, so each Parse replaces the previous tree
    // instead of building a fresh object.
    JsonObject json;
    for (auto _ : state) {
        benchmark::DoNotOptimize(json.Parse(AnsiLarge()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(AnsiLarge().size()));
}

void BM_Large_Nlohmann(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json json = nlohmann::json::parse(Utf8Large());
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Utf8Large().size()));
}

void BM_Large_RapidJson(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document json;
        json.Parse(Utf8Large().c_str(), Utf8Large().size());
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Utf8Large().size()));
}

}  // namespace

BENCHMARK(BM_Answer_JsonObject);
BENCHMARK(BM_Answer_Nlohmann);
BENCHMARK(BM_Answer_RapidJson);
BENCHMARK(BM_Large_JsonObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_RapidJson)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
