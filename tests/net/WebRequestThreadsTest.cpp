#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ScriptedHttpServer.h"
#include "net/WebRequest.h"
#include "sys/PendingMessages.h"

namespace mvaddr::testing {
namespace {

// The parse worker's call (address only) on several threads at once, the
// first calls of the process included.
TEST(WebRequestThreadsTest, ManyThreadsRequestAtOnce) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        return HttpAnswer(200, "OK", {}, "answer " + request.Target());
    });
    constexpr int kThreads = 8;
    constexpr int kCallsEach = 10;
    std::atomic<int> right{0};
    std::atomic<int> turnsOnOtherThreads{0};
    int turnsHere = 0;
    SetPendingMessageHook([&turnsHere] { ++turnsHere; });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            SetPendingMessageHook([&turnsOnOtherThreads] { ++turnsOnOtherThreads; });
            for (int i = 0; i < kCallsEach; ++i) {
                const std::string path = "/" + std::to_string(t) + "-" + std::to_string(i);
                if (WebRequest(server.Url(path)) == "answer " + path) {
                    ++right;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    SetPendingMessageHook({});

    EXPECT_EQ(right, kThreads * kCallsEach);
    EXPECT_GT(turnsOnOtherThreads, 0);
    EXPECT_EQ(turnsHere, 0);  // each thread's turns go to its own hook
}

}  // namespace
}  // namespace mvaddr::testing
