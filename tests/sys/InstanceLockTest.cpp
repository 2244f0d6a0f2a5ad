#include "sys/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace mvaddr {
namespace {

using Outcome = InstanceLock::Outcome;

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

}  // namespace
}  // namespace mvaddr
