#include "app/VideoAddressStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace mvaddr {
namespace {

TEST(VideoAddressStore, ReadersOnAnyThreadSeeWholeValues) {
    VideoAddressStore store;
    const Text first(4000, 'a');
    const Text second(3000, 'b');
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 2; ++writer) {
        threads.emplace_back([&, writer] {
            for (int i = 0; i < 2000; ++i) {
                store.set(Quality::High, (i + writer) % 2 == 0 ? first : second);
                store.set(Quality::Super, "");
            }
        });
    }
    threads.emplace_back([&] {
        for (int i = 0; i < 4000; ++i) {
            const Text seen = store.get(Quality::High);
            if (!seen.empty() && seen != first && seen != second) {
                torn = true;
            }
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(torn);
    EXPECT_EQ(store.get(Quality::Standard), "");
}

}  // namespace
}  // namespace mvaddr
