/*
 * Threads draw piece numbers from one shared counter until the pieces run out.
 */
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "parallel.hpp"

namespace test {

unsigned workers() {
    // hardware_concurrency() may return 0, which would leave every piece undone.
    return std::max(1u, std::thread::hardware_concurrency());
}

void in_parallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers(); ++w) {
        pool.emplace_back([&] {
            // Each thread overshoots once: 3 pieces on 2 threads leave next at 5.
            for (std::size_t piece; (piece = next++) < count;) {
                work(piece);
            }
        });
    }
    for (std::thread& worker : pool) {
        worker.join();
    }
}

} // namespace test
