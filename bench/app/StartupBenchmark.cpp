// How long the tool takes from the start of its process to its window being
// shown, and how much memory it holds once idle. Runs itself inside a desktop
// of its own (Xvfb, window manager, tray host, compositor).
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Lets posix_spawn hand the tool this process's own environment, so it reaches the same X display
// the watcher opens.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A CreateNotify must carry exactly this width and height for its window to become the candidate;
// top-level windows of any other size are ignored.
constexpr int kWidth = 430;
constexpr int kHeight = 396;
// Bounds each wait for the window; once it passes, waitForWindowShown gives nullopt and the
// benchmark stops with an error.
constexpr auto kTimeout = std::chrono::seconds(20);

// Watches the display for the tool's main window to be mapped: a new
// top-level window of the window's size, then its MapNotify.
class MapWatcher {
  public:
    // The watcher is made before the tool is spawned. SubstructureNotify on the root brings a
    // CreateNotify for every new top-level window, and XSync puts the selection in force first, so
    // the tool's window cannot be created unseen.
    MapWatcher() : display_(XOpenDisplay(nullptr)) {
        if (display_ != nullptr) {
            XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
            XSync(display_, False);
        }
    }
    ~MapWatcher() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    bool ok() const { return display_ != nullptr; }

    // The moment the window was seen mapped; nullopt after the time-out.
    std::optional<Clock::time_point> waitForWindowShown() {
        const auto deadline = Clock::now() + kTimeout;
        Window candidate = 0;
        while (Clock::now() < deadline) {
            // XPending does not block, so the deadline is checked about every 200 us even when the
            // display is quiet.
            if (XPending(display_) == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == CreateNotify && event.xcreatewindow.width == kWidth &&
                event.xcreatewindow.height == kHeight) {
                candidate = event.xcreatewindow.window;
                // The window may already be mapped before StructureNotify is selected on it, and
                // then no MapNotify comes. The attribute check catches that case and takes the
                // current time.
                XSelectInput(display_, candidate, StructureNotifyMask);
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display_, candidate, &attributes) != 0 &&
                    attributes.map_state != IsUnmapped) {
                    return Clock::now();
                }
            } else if (event.type == MapNotify && candidate != 0 &&
                       event.xmap.window == candidate) {
                return Clock::now();
            }
        }
        return std::nullopt;
    }

  private:
    Display* display_;
};

// MVADDR_TOOL is copied into a writable array because argv takes char*. The result is -1 when
// posix_spawn fails.
pid_t StartTool() {
    char tool[] = MVADDR_TOOL;
    char* argv[] = {tool, nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, tool, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// waitpid reaps the killed tool, so no zombie or running tool is left over for the next iteration.
void EndTool(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Finds the line that begins with the field name and a colon; atof skips the spaces after it and
// stops at " kB". For example, "VmRSS:   51200 kB" gives 50.0. The result is 0 when the file or
// the field is missing.
double StatusFieldMegabytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::atof(line.c_str() + field.size() + 1) / 1024.0;  // kB to MB
        }
    }
    return 0.0;
}

void StartUpToWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        MapWatcher watcher;
        if (!watcher.ok()) {
            state.SkipWithError("no X display");
            return;
        }
        // The clock starts before the spawn, so process creation counts toward the time to the
        // shown window.
        const auto start = Clock::now();
        const pid_t pid = StartTool();
        const auto shown = watcher.waitForWindowShown();
        // The tool is ended before the result is checked, so it never outlives the iteration, not
        // even on failure.
        EndTool(pid);
        if (!shown) {
            state.SkipWithError("the window was not shown");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*shown - start).count());
    }
}
BENCHMARK(StartUpToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void IdleMemory(benchmark::State& state) {
    for (auto _ : state) {
        MapWatcher watcher;
        const pid_t pid = StartTool();
        const bool shown = watcher.ok() && watcher.waitForWindowShown().has_value();
        // The two-second wait after the window appears lets the tool become idle. The memory
        // figures are read before EndTool, because the /proc entry goes away once the process is
        // reaped.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state.counters["VmRSS_MB"] = StatusFieldMegabytes(pid, "VmRSS");
        state.counters["RssAnon_MB"] = StatusFieldMegabytes(pid, "RssAnon");
        EndTool(pid);
        if (!shown) {
            state.SkipWithError("the window was not shown");
            return;
        }
    }
}
BENCHMARK(IdleMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
    // Without MVADDR_DESKTOP_TMP, the program replaces itself with MVADDR_WITH_DESKTOP and passes
    // it this program's path and arguments. execv returns only on failure, hence the 1.
    if (std::getenv("MVADDR_DESKTOP_TMP") == nullptr) {
        std::vector<char*> args{const_cast<char*>(MVADDR_WITH_DESKTOP), argv[0]};
        args.insert(args.end(), argv + 1, argv + argc);
        args.push_back(nullptr);
        execv(MVADDR_WITH_DESKTOP, args.data());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
