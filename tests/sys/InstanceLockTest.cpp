#include "sys/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "NameSquatter.h"

namespace mvaddr {
namespace {

using Outcome = InstanceLock::Outcome;
using test::NameSquatter;

Text UniqueName(const std::string& what) {
    return "lock-test." + std::to_string(getpid()) + "." + what;
}

TEST(InstanceLockTest, HolderIsFoundAskedToShowAndReleasesTheName) {
    const Text name = UniqueName("cycle");
    std::promise<void> asked;
    auto holder = std::make_unique<InstanceLock>([&asked] { asked.set_value(); });
    ASSERT_EQ(holder->Take(name), Outcome::Taken);

    InstanceLock later([] {});
    ASSERT_EQ(later.Take(name), Outcome::HeldByAnother);
    ASSERT_TRUE(later.RequestShow());
    EXPECT_EQ(asked.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);

    holder.reset();
    InstanceLock next([] {});
    EXPECT_EQ(next.Take(name), Outcome::Taken);
}

TEST(InstanceLockTest, NamesAreSeparateAlsoWhenTooLongForTheAddress) {
    const Text longName = UniqueName(std::string(300, 'x'));
    InstanceLock a([] {}), b([] {}), c([] {}), d([] {});
    EXPECT_EQ(a.Take(UniqueName("one")), Outcome::Taken);
    EXPECT_EQ(b.Take(UniqueName("two")), Outcome::Taken);
    EXPECT_EQ(c.Take(longName), Outcome::Taken);
    EXPECT_EQ(d.Take(longName + "y"), Outcome::Taken);
    InstanceLock e([] {});
    EXPECT_EQ(e.Take(longName), Outcome::HeldByAnother);
}

TEST(InstanceLockTest, OfManySimultaneousTakersExactlyOneHoldsTheName) {
    const Text name = UniqueName("race");
    constexpr int kTakers = 8;
    std::vector<std::unique_ptr<InstanceLock>> locks;
    for (int i = 0; i < kTakers; ++i) {
        locks.push_back(std::make_unique<InstanceLock>([] {}));
    }
    std::atomic<int> ready{0};
    std::vector<Outcome> outcomes(kTakers);
    std::vector<std::thread> takers;
    for (int i = 0; i < kTakers; ++i) {
        takers.emplace_back([&, i] {
            ++ready;
            while (ready.load() < kTakers) {
            }
            outcomes[i] = locks[i]->Take(name);
        });
    }
    for (auto& taker : takers) {
        taker.join();
    }
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcome::Taken), 1);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), Outcome::HeldByAnother), kTakers - 1);
}

// Takes the name while a squatter of `kind` sits on it. A take that waits on
// the squatter ends only when the squatter goes; so in a failing test the
// squatter goes first, then the future waits for the take, then the lock goes.
Outcome TakeNextTo(const Text& name, NameSquatter::Kind kind, std::optional<uid_t> uid = {}) {
    InstanceLock lock([] {});
    std::future<Outcome> taking;
    NameSquatter squatter(InstanceLock::SocketName(name), kind, uid);
    if (!squatter.Ready()) {
        ADD_FAILURE() << "the squatter did not get the name";
        return Outcome::Taken;
    }
    taking = std::async(std::launch::async, [&] { return lock.Take(name); });
    if (taking.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "taking the name waits on the squatter";
        return Outcome::Taken;
    }
    return taking.get();
}

// Another process that sits on the name and does not answer, even of the same
// user, leaves the name to it: the lock gives up within its time limit
// instead of waiting on it, and the program runs on without the name.
TEST(InstanceLockTest, ASocketOnTheNameThatDoesNotAnswerIsNotOurs) {
    EXPECT_EQ(TakeNextTo(UniqueName("full"), NameSquatter::Kind::FullBacklog),
              Outcome::Unavailable);
    EXPECT_EQ(TakeNextTo(UniqueName("silent"), NameSquatter::Kind::Silent), Outcome::Unavailable);
}

TEST(InstanceLockTest, AnotherUsersSocketOnTheNameIsNotOursAlsoWhenItAnswers) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "running a process as another user needs root";
    }
    constexpr uid_t kNobody = 65534;
    EXPECT_EQ(TakeNextTo(UniqueName("other"), NameSquatter::Kind::Answering, kNobody),
              Outcome::Unavailable);
    EXPECT_EQ(TakeNextTo(UniqueName("other-full"), NameSquatter::Kind::FullBacklog, kNobody),
              Outcome::Unavailable);
}

}  // namespace
}  // namespace mvaddr
