// The time limits of one call's exchanges, set from outside so that a test
// waits seconds rather than the minutes a call's own limits would take.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "net/CurlExchange.h"

namespace mvaddr::testing {
namespace {

using namespace std::chrono_literals;
using Outcome = CurlExchange::Outcome;

// A reply that sends `head`, then `count` times `piece`, one every `pause`.
ScriptedReply Trickle(const std::string& head, const std::string& piece, int count,
                      std::chrono::milliseconds pause) {
    ScriptedReply reply{{head}, pause};
    reply.pieces.insert(reply.pieces.end(), count, piece);
    return reply;
}

// An exchange with a stall limit of one second and the given total limit.
struct LimitedExchange {
    explicit LimitedExchange(std::chrono::milliseconds total) : exchange(1024) {
        ok = CurlExchange::GlobalInit() && exchange.CreateHandle("", false) &&
             exchange.UseMethod(Method::Get, "") && exchange.SetTimeouts(1000, total.count()) &&
             exchange.SetHeaders("");
    }
    Outcome PerformOn(const std::string& address) {
        return exchange.UseAddress(address) ? exchange.Perform() : Outcome::SendFailed;
    }

    CurlExchange exchange;
    bool ok = false;
};

// A peer that keeps sending a little, never stalling, is cut off at the total
// limit, as a stall at that step would be.
TEST(CurlExchangeTest, ATricklingAnswerEndsAtTheTotalLimit) {
    struct Case {
        const char* name;
        std::string head;
        std::string piece;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"Headers", "HTTP/1.1 200 OK\r\n", "X-Pad: 1\r\n", Outcome::NoResponse},
        {"Body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", "x", Outcome::ReadFailed},
    };
    for (const Case& c : cases) {
        const ScriptedReply reply = Trickle(c.head, c.piece, 100, 100ms);  // ten seconds in all
        ScriptedHttpServer server([&reply](const ReceivedRequest&) { return reply; });
        LimitedExchange limited(2s);
        ASSERT_TRUE(limited.ok);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(limited.PerformOn(server.Url()), c.outcome) << c.name;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GT(took, 1900ms) << c.name;
        EXPECT_LT(took, 5s) << c.name;
    }
}

// The total limit counts from the first exchange and covers them all: two
// that each trickle for two seconds end at three, in the second one.
TEST(CurlExchangeTest, TheTotalLimitCoversAllExchanges) {
    ScriptedHttpServer server([](const ReceivedRequest&) {
        ScriptedReply reply = Trickle("HTTP/1.1 200 OK\r\n", "X-Pad: 1\r\n", 20, 100ms);
        reply.pieces.push_back("Content-Length: 0\r\n\r\n");
        return reply;
    });
    LimitedExchange limited(3s);
    ASSERT_TRUE(limited.ok);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(limited.PerformOn(server.Url("/first")), Outcome::Complete);
    EXPECT_EQ(limited.PerformOn(server.Url("/second")), Outcome::NoResponse);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_GT(took, 2900ms);
    EXPECT_LT(took, 6s);
}

}  // namespace
}  // namespace mvaddr::testing
