/*
 * Runs WebRequest from several threads at once against a ScriptedHttpServer and counts the calls
 * whose answer matches the one sent for their own path. The first test installs a pending-message
 * hook on the main thread and a separate one on each worker, then checks that only the workers'
 * hooks were called. The second sends each call through a redirect that sets a cookie. It checks
 * both the echoed body and the caller's cookie text, so a call that picked up another call's
 * cookie fails.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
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
    // The server echoes the request target, so an answer handed to the wrong call fails the
    // comparison below.
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        return HttpAnswer(200, "OK", {}, "answer " + request.Target());
    });
    constexpr int kThreads = 8;
    constexpr int kCallsEach = 10;
    std::atomic<int> right{0};
    std::atomic<int> turnsOnOtherThreads{0};
    int turnsHere = 0;
    // Installed before any worker starts, so turnsHere would rise if any worker's turns reached
    // this thread's hook instead of its own.
    SetPendingMessageHook([&turnsHere] { ++turnsHere; });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each worker sets its hook before its first call, so every turn its calls make is
            // counted in the shared atomic.
            SetPendingMessageHook([&turnsOnOtherThreads] { ++turnsOnOtherThreads; });
            for (int i = 0; i < kCallsEach; ++i) {
                // Paths are unique per thread and call: thread 3's call 7 asks for "/3-7" and
                // expects "answer /3-7".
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
    // Clears the main thread's hook so later tests run without it.
    SetPendingMessageHook({});

    EXPECT_EQ(right, kThreads * kCallsEach);
    // At least one worker call must have reached its thread's hook.
    EXPECT_GT(turnsOnOtherThreads, 0);
    EXPECT_EQ(turnsHere, 0);  // each thread's turns go to its own hook
}

// Calls that follow a redirect with their own cookies, on several threads at
// once: each call's cookies stay its own.
TEST(WebRequestThreadsTest, EachCallKeepsItsOwnHopCookies) {
    ScriptedHttpServer server([](const ReceivedRequest& request) {
        const std::string target = request.Target();
        // A target such as "/set/2-4" is answered with a 302 that sets who=2-4 and points to
        // /echo; substr(5) drops the "/set/" prefix. Every other target, the redirect's included,
        // gets back the Cookie header it arrived with.
        if (target.starts_with("/set/")) {
            return HttpAnswer(
                302, "Found",
                {"Set-Cookie: who=" + target.substr(5) + "; Path=/", "Location: /echo"}, "");
        }
        return HttpAnswer(200, "OK", {}, request.Header("Cookie"));
    });
    constexpr int kThreads = 6;
    constexpr int kCallsEach = 5;
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCallsEach; ++i) {
                const std::string who = std::to_string(t) + "-" + std::to_string(i);
                // The caller's own cookie goes out with the first request. After the redirect, the
                // echo must carry both the hop's cookie and this one, and the caller's text must
                // hold the same pair. For thread 2's call 4, both must read "who=2-4; mine=2-4".
                Text cookies = "mine=" + who;
                if (WebRequest(server.Url("/set/" + who), 0, "", &cookies) ==
                        "who=" + who + "; mine=" + who &&
                    cookies == "who=" + who + "; mine=" + who) {
                    ++right;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(right, kThreads * kCallsEach);
}

}  // namespace
}  // namespace mvaddr::testing
