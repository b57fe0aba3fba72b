// Time per call of the engine, beside the running product that defines the
// digit, to show O(log n) against O(n).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/engine.hpp"
#include "engine/tally.hpp"
#include "tests/unit/reference.hpp"

namespace {

void engine(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        std::int32_t input = n;
        benchmark::DoNotOptimize(input);
        const plom::state s = plom::compute(input, plom::plomvar_rule);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(engine)->Arg(0)->Arg(10)->Arg(625)->Arg(2147483647);

// The definition: the running product of 1..n with the factors 2 and 5 taken
// out, modulo 10, and the last digit of 2^(twos - fives).
void running_product(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        std::uint32_t limit = n;
        benchmark::DoNotOptimize(limit);
        reference::definition p;
        for (std::uint32_t k = 1; k <= limit; ++k) {
            p.take(k);
        }
        int digit = p.digit();
        benchmark::DoNotOptimize(digit);
    }
}
BENCHMARK(running_product)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
