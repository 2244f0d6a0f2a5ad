#pragma once

#include <chrono>
#include <thread>

namespace mvaddr::test {

// Polls `condition` every 50 ms until it holds (true) or `timeout` ends
// (false). The one way the tests wait for something another process or
// thread does.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace mvaddr::test
