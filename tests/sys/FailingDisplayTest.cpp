// Window routines against an X server that goes away, stops answering or
// never answered: every wait ends by its bound, and a search by its limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

#include "DesktopHelpers.h"
#include "PrivateXServer.h"
#include "sys/DisplayConnection.h"
#include "sys/PendingMessages.h"
#include "sys/WindowSearch.h"
#include "sys/WindowTexts.h"

namespace mvaddr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Time the slowest machine may add to a bound.
constexpr milliseconds kSlack = 700ms;

milliseconds Since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// A call made in a child process under a display of the test's choice.
struct ChildCall {
    pid_t pid = -1;
    Clock::time_point start;
};

// Starts `call` in a child process with DISPLAY set to `display`; the child
// exits with 0 when the call gives true.
ChildCall StartInChild(const std::string& display, const std::function<bool()>& call) {
    ChildCall child{-1, Clock::now()};
    child.pid = fork();
    if (child.pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        _exit(call() ? 0 : 1);
    }
    return child;
}

// True when the child ended with 0 within `timeout`; a child that still
// runs then is killed.
bool EndsWellWithin(const ChildCall& child, milliseconds timeout) {
    int status = 0;
    while (waitpid(child.pid, &status, WNOHANG) != child.pid) {
        if (Since(child.start) > timeout) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A socket that takes connections where an X display would, and never says
// a word.
class SilentServer {
  public:
    // The abstract unix socket of display :N, for the first free N from 4000.
    static SilentServer Unix() {
        SilentServer server;
        for (int number = 4000; number < 4100 && server.display_.empty(); ++number) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            server.Listen(AF_UNIX, reinterpret_cast<sockaddr*>(&address),
                          offsetof(sockaddr_un, sun_path) + 1 + path.size(),
                          ":" + std::to_string(number));
        }
        return server;
    }

    // The TCP port of display 127.0.0.1:N on the loopback interface, for
    // the first free N from 3000.
    static SilentServer Tcp() {
        SilentServer server;
        for (int number = 3000; number < 3100 && server.display_.empty(); ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            server.Listen(AF_INET, reinterpret_cast<sockaddr*>(&address), sizeof address,
                          "127.0.0.1:" + std::to_string(number));
        }
        return server;
    }

    SilentServer(SilentServer&& other) noexcept
        : socket_(std::exchange(other.socket_, -1)), display_(std::move(other.display_)) {}
    ~SilentServer() {
        if (socket_ >= 0) {
            close(socket_);
        }
    }

    const std::string& Display() const { return display_; }

  private:
    SilentServer() = default;

    void Listen(int family, const sockaddr* address, std::size_t length,
                const std::string& display) {
        const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(fd, address, static_cast<socklen_t>(length)) == 0 && listen(fd, 16) == 0) {
            socket_ = fd;
            display_ = display;
        } else {
            close(fd);
        }
    }

    int socket_ = -1;
    std::string display_;
};

TEST(FailingDisplayTest, ServerThatNeverAnswersHoldsNothingPastItsBound) {
    const SilentServer servers[] = {SilentServer::Unix(), SilentServer::Tcp()};
    struct Case {
        const char* name;
        std::function<bool()> call;
        milliseconds bound;
    };
    const Case cases[] = {
        {"a window search",
         [] { return FindProcessWindow(getpid(), std::nullopt, std::nullopt, 500) == 0; }, 500ms},
        {"opening a connection", [] { return !DisplayConnection().IsOpen(); }, kConnectTimeout},
        {"reading a title", [] { return WindowTitle(WindowId{0x400001}).empty(); },
         kConnectTimeout},
    };
    // The children run side by side, so the test takes its longest bound once.
    std::vector<std::pair<std::string, ChildCall>> children;
    for (const SilentServer& server : servers) {
        ASSERT_FALSE(server.Display().empty());
        for (const Case& c : cases) {
            children.emplace_back(std::string(c.name) + " on " + server.Display(),
                                  StartInChild(server.Display(), c.call));
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& [name, child] = children[i];
        const milliseconds bound = cases[i % std::size(cases)].bound + kSlack;
        EXPECT_TRUE(EndsWellWithin(child, bound))
            << name << " did not end well within " << bound.count() << " ms";
    }
}

// Runs an action on a thread of its own after a delay, unless the object
// goes first.
class AfterDelay {
  public:
    AfterDelay(milliseconds delay, std::function<void()> action)
        : thread_([this, delay, action = std::move(action)] {
              std::unique_lock lock(guard_);
              if (!wake_.wait_for(lock, delay, [this] { return cancelled_; })) {
                  action();
              }
          }) {}
    ~AfterDelay() {
        {
            std::lock_guard lock(guard_);
            cancelled_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

  private:
    std::mutex guard_;
    std::condition_variable wake_;
    bool cancelled_ = false;
    std::thread thread_;
};

constexpr int kSearchLimitMs = 1000;

milliseconds TimedSearch(ProcessId process, int limitMs = kSearchLimitMs) {
    const auto start = Clock::now();
    EXPECT_EQ(FindProcessWindow(process, std::nullopt, std::nullopt, limitMs), 0);
    return Since(start);
}

TEST(FailingDisplayTest, SearchEndsAtOnceWhenTheServerGoes) {
    test::PrivateXServer server;
    ASSERT_TRUE(server.Started());
    const AfterDelay kill(200ms, [&] { server.Kill(); });
    EXPECT_LT(TimedSearch(getpid(), 5000), 200ms + kSlack);
}

TEST(FailingDisplayTest, SearchEndsNearItsLimitWhileTheServerIsStopped) {
    for (const milliseconds stopAfter : {0ms, 200ms}) {
        test::PrivateXServer server;
        ASSERT_TRUE(server.Started());
        if (stopAfter == 0ms) {
            server.Stop();
        }
        const AfterDelay stop(stopAfter, [&] { server.Stop(); });
        // Lets the server go on in the end, so that a search that waits for
        // it ends too.
        const AfterDelay resume(4s, [&] { server.Continue(); });
        EXPECT_LT(TimedSearch(getpid()), milliseconds(kSearchLimitMs) + kSlack)
            << "stopped after " << stopAfter.count() << " ms";
    }
}

TEST(FailingDisplayTest, ReplyWaitEndsByItsBoundAndClosesTheConnection) {
    test::PrivateXServer server;
    ASSERT_TRUE(server.Started());
    auto helper = test::OpenWindows({{"Stopped", "StoppedClass", "shown"}});
    DisplayConnection display;
    ASSERT_TRUE(display.IsOpen());
    server.Stop();
    const AfterDelay resume(kReplyTimeout + 3s, [&] { server.Continue(); });
    const auto start = Clock::now();
    EXPECT_EQ(display.TitleUtf8(helper.windows[0]), "");
    EXPECT_LT(Since(start), kReplyTimeout + kSlack);
    EXPECT_FALSE(display.IsOpen());
}

// CPU time of the calling thread.
milliseconds ThreadCpuTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return milliseconds(time.tv_sec * 1000 + time.tv_nsec / 1'000'000);
}

TEST(FailingDisplayTest, SearchThatFindsNothingLeavesTheProcessorAlone) {
    auto helper = test::OpenWindows({{"Busy", "BusyClass", "shown"}});
    const milliseconds cpuBefore = ThreadCpuTime();
    const milliseconds took = TimedSearch(getpid());
    EXPECT_LT((ThreadCpuTime() - cpuBefore) * 5, took) << "more than a fifth of the time";
}

TEST(FailingDisplayTest, WideWindowTreeKeepsTheLimitAndTheMessagesTurning) {
    test::PrivateXServer server;
    ASSERT_TRUE(server.Started());
    auto helper = test::OpenWindows({{"Wide", "WideClass", "shown,children=20000"}});
    ASSERT_EQ(helper.windows.size(), 1u);
    auto last = Clock::now();
    milliseconds longestGap{0};
    SetPendingMessageHook([&] {
        longestGap = std::max(longestGap, Since(last));
        last = Clock::now();
    });
    const milliseconds took = TimedSearch(getpid(), 300);
    SetPendingMessageHook({});
    EXPECT_LT(took, 300ms + kSlack);
    EXPECT_LT(longestGap, 100ms);
}

}  // namespace
}  // namespace mvaddr
