// Work spread over the cores: on threads where the system has them
// (parallel_threads.cpp), one piece after the other where it has none, as
// WASI (parallel_serial.cpp).
#pragma once

#include <cstddef>
#include <functional>

namespace test {

// How many pieces of work run at once.
unsigned workers();

// Runs work(0) to work(count - 1), each once, on workers() threads, and
// returns when all have ended.
void in_parallel(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace test
