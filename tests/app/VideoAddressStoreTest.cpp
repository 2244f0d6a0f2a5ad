#include "app/VideoAddressStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace mvaddr {
namespace {

// Two writers store as parse workers do, each in a parse of its own; the
// reader sees the high-definition address empty (a parse begun), or whole.
TEST(VideoAddressStore, ReadersOnAnyThreadSeeWholeValues) {
    VideoAddressStore store;
    const Text first(4000, 'a');
    const Text second(3000, 'b');
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 2; ++writer) {
        threads.emplace_back([&, writer] {
            for (int i = 0; i < 2000; ++i) {
                const std::uint64_t parse = store.beginParse();
                store.storeIfLatest(parse, {"", (i + writer) % 2 == 0 ? first : second, ""});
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
