/*
 * Runs the pieces in index order on the calling thread, never overlapping.
 */
#include "parallel.hpp"

namespace test {

unsigned workers() {
    return 1;
}

void in_parallel(std::size_t count, const std::function<void(std::size_t)>& work) {
    for (std::size_t piece = 0; piece < count; ++piece) {
        work(piece);
    }
}

} // namespace test
