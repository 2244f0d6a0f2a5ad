#include "sys/InstanceLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "NameSquatter.h"

namespace mvaddr {
namespace {

using Outcome = InstanceLock::Outcome;
using test::NameSquatter;

}  // namespace

void PrintTo(InstanceLock::Outcome outcome, std::ostream* out) {
    switch (outcome) {
        case Outcome::Taken:
            *out << "Taken";
            break;
        case Outcome::HeldByAnother:
            *out << "HeldByAnother";
            break;
        case Outcome::Unavailable:
            *out << "Unavailable";
            break;
    }
}

namespace {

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

// A later start that finds the holder of `name` and asks it to show its
// window.
void AskHolderToShow(const Text& name) {
    InstanceLock later([] {});
    ASSERT_EQ(later.Take(name), Outcome::HeldByAnother);
    EXPECT_TRUE(later.RequestShow());
}

// A show callback that takes long holds up no later start: the holder
// answers it at once, and the start ends as a second copy.
TEST(InstanceLockTest, AHolderAnswersStartsWhileItsShowCallbackIsBusy) {
    const Text name = UniqueName("busy");
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    auto holder = std::make_unique<InstanceLock>([&] {
        started.set_value();
        released.wait();
    });
    EXPECT_EQ(holder->Take(name), Outcome::Taken);
    AskHolderToShow(name);
    EXPECT_EQ(started.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);

    InstanceLock duringCallback([] {});
    EXPECT_EQ(duringCallback.Take(name), Outcome::HeldByAnother);
    release.set_value();
}

TEST(InstanceLockTest, AShowCallbackMayDestroyItsOwnLock) {
    const Text name = UniqueName("self");
    std::promise<void> destroyed;
    std::unique_ptr<InstanceLock> holder;
    holder = std::make_unique<InstanceLock>([&] {
        holder.reset();
        destroyed.set_value();
    });
    ASSERT_EQ(holder->Take(name), Outcome::Taken);
    AskHolderToShow(name);
    ASSERT_EQ(destroyed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The lock's threads run on after the callback returns; a fault there
    // shows under AddressSanitizer only while the process still lives, so
    // the test gives them a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    InstanceLock next([] {});
    EXPECT_EQ(next.Take(name), Outcome::Taken);
}

// How a holder process ends.
enum class Ending { Exit, Destructor, Kill };

// A process that takes the name, then, told to, ends in the given way.
class HolderProcess {
  public:
    HolderProcess(const Text& name, Ending ending) : ending_(ending) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(end_) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(end_[1]);
            Hold(name, ready[1]);
        }
        close(ready[1]);
        close(end_[0]);
        char said = 0;
        ready_ = pid_ > 0 && read(ready[0], &said, 1) == 1 && said == '1';
        close(ready[0]);
    }
    ~HolderProcess() {
        close(end_[1]);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    bool Ready() const { return ready_; }
    void End() {
        if (ending_ == Ending::Kill) {
            kill(pid_, SIGKILL);
        } else {
            [[maybe_unused]] const auto said = write(end_[1], "E", 1);
        }
    }

  private:
    [[noreturn]] void Hold(const Text& name, int ready) {
        auto lock = std::make_unique<InstanceLock>([] {});
        if (lock->Take(name) != Outcome::Taken) {
            _exit(1);
        }
        [[maybe_unused]] const auto said = write(ready, "1", 1);
        char told = 0;
        [[maybe_unused]] const auto got = read(end_[0], &told, 1);
        if (ending_ == Ending::Destructor) {
            lock.reset();
        }
        _exit(0);
    }

    Ending ending_;
    pid_t pid_ = -1;
    int end_[2] = {-1, -1};
    bool ready_ = false;
};

// The descriptors this process has open.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// The lock that holds `name` still answers later starts and passes their
// show requests on to `asked`.
void ExpectTheHoldAnswers(const Text& name, std::future<void> asked) {
    AskHolderToShow(name);
    EXPECT_EQ(asked.wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(InstanceLockTest, ASecondTakeOfTheSameNameKeepsTheHold) {
    const Text name = UniqueName("again");
    std::promise<void> asked;
    InstanceLock holder([&asked] { asked.set_value(); });
    ASSERT_EQ(holder.Take(name), Outcome::Taken);
    EXPECT_EQ(holder.Take(name), Outcome::Taken);
    ExpectTheHoldAnswers(name, asked.get_future());
}

TEST(InstanceLockTest, ASecondTakeOfAnotherNameIsRefusedAndTheFirstHoldGoesOn) {
    const Text name = UniqueName("first");
    const Text other = UniqueName("second");
    std::promise<void> asked;
    InstanceLock holder([&asked] { asked.set_value(); });
    ASSERT_EQ(holder.Take(name), Outcome::Taken);
    EXPECT_EQ(holder.Take(other), Outcome::Unavailable);
    ExpectTheHoldAnswers(name, asked.get_future());
    InstanceLock next([] {});
    EXPECT_EQ(next.Take(other), Outcome::Taken);
}

TEST(InstanceLockTest, ASecondTakeAfterFindingTheHolderLeaksNoDescriptor) {
    const Text name = UniqueName("found-twice");
    HolderProcess holder(name, Ending::Exit);
    ASSERT_TRUE(holder.Ready());
    const std::size_t before = OpenDescriptors();
    {
        InstanceLock later([] {});
        ASSERT_EQ(later.Take(name), Outcome::HeldByAnother);
        EXPECT_EQ(later.Take(name), Outcome::HeldByAnother);
        EXPECT_EQ(later.Take(UniqueName("elsewhere")), Outcome::Unavailable);
        EXPECT_TRUE(later.RequestShow());
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

// Starts that come while the holder ends, spread over its first 2 ms of
// ending: whichever of them meets the holder on its way out must go on to
// find the next holder or take the name itself. None may run on without it.
std::vector<Outcome> StartWhileTheHolderEnds(const Text& name, Ending ending) {
    constexpr int kStarts = 8;
    constexpr auto kSpread = std::chrono::microseconds(2000 / kStarts);
    HolderProcess holder(name, ending);
    if (!holder.Ready()) {
        ADD_FAILURE() << "the holder process did not take the name";
        return {};
    }
    std::vector<std::unique_ptr<InstanceLock>> locks;
    for (int i = 0; i < kStarts; ++i) {
        locks.push_back(std::make_unique<InstanceLock>([] {}));
    }
    std::vector<Outcome> outcomes(kStarts);
    std::vector<std::thread> starts;
    const auto endedAt = std::chrono::steady_clock::now();
    holder.End();
    for (int i = 0; i < kStarts; ++i) {
        starts.emplace_back([&, i] {
            std::this_thread::sleep_until(endedAt + i * kSpread);
            outcomes[i] = locks[i]->Take(name);
        });
    }
    for (auto& start : starts) {
        start.join();
    }
    return outcomes;
}

TEST(InstanceLockTest, StartsWhileTheHolderEndsAllFindTheName) {
    constexpr int kTrials = 40;
    for (const auto& [ending, what] :
         {std::pair{Ending::Exit, "exit"}, std::pair{Ending::Destructor, "destructor"},
          std::pair{Ending::Kill, "kill"}}) {
        int ranOnWithout = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const Text name =
                UniqueName(std::string("ending.") + what + "." + std::to_string(trial));
            const auto outcomes = StartWhileTheHolderEnds(name, ending);
            ranOnWithout += std::count(outcomes.begin(), outcomes.end(), Outcome::Unavailable);
        }
        EXPECT_EQ(ranOnWithout, 0) << "holder ending by " << what;
    }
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
