// Time per call of the engine, beside the running product that defines the
// digit, to show O(log n) against O(n).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/engine.hpp"
#include "engine/tally.hpp"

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

// The product of 1..n with the factors 2 and 5 taken out, modulo 10, and the
// last digit of 2^(twos - fives).
void running_product(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        std::int32_t limit = n;
        benchmark::DoNotOptimize(limit);
        std::int32_t odd = 1;
        std::int32_t excess = 0;
        for (std::int32_t k = 2; k <= limit; ++k) {
            std::int32_t f = k;
            for (; f % 2 == 0; f /= 2) {
                ++excess;
            }
            for (; f % 5 == 0; f /= 5) {
                --excess;
            }
            odd = odd * (f % 10) % 10;
        }
        constexpr std::int32_t two_to[4] = {6, 2, 4, 8};
        std::int32_t digit = excess == 0 ? odd : odd * two_to[excess % 4] % 10;
        benchmark::DoNotOptimize(digit);
    }
}
BENCHMARK(running_product)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
