// Independent references for the engine, none of them using its base-5 steps
// for the digit:
//  - definition: the product of 1..n with every factor 2 and 5 taken out,
//    modulo 10, times the last digit of 2^(twos - fives);
//  - by_fives: the product of 1..n with only the factors 5 taken out, modulo
//    5, divided by 2^fives modulo 5, then lifted to the even digit with that
//    remainder (n! / 10^fives is even for n >= 2);
//  - base5: the closed forms of the two tallies from the base-5 digits of n.
// The products run upwards: take(k) for k = 1, 2, ..., n in turn. append()
// joins the product of a later stretch of factors, for work cut in blocks.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace reference {

struct definition {
    std::uint32_t odd = 1;   // modulo 10, a unit 1, 3, 7 or 9
    std::int64_t excess = 0; // twos - fives

    void take(std::uint32_t k) {
        const int twos = std::countr_zero(k);
        std::uint32_t f = k >> twos;
        excess += twos;
        for (; f % 5 == 0; f /= 5) {
            --excess;
        }
        odd = odd * (f % 10) % 10;
    }
    void append(const definition& later) {
        odd = odd * later.odd % 10;
        excess += later.excess;
    }
    int digit() const {
        static constexpr int two_to[4] = {6, 2, 4, 8}; // 2^e mod 10 by e mod 4, for e > 0
        const int d = static_cast<int>(odd);
        return excess == 0 ? d : d * two_to[excess % 4] % 10;
    }
};

struct by_fives {
    std::uint32_t rest = 1; // modulo 5, never 0
    std::int64_t fives = 0;

    void take(std::uint32_t k) {
        for (; k % 5 == 0; k /= 5) {
            ++fives;
        }
        rest = rest * (k % 5) % 5;
    }
    void append(const by_fives& later) {
        rest = rest * later.rest % 5;
        fives += later.fives;
    }
    // The digit after taking 1..n.
    int digit(std::uint32_t n) const {
        if (n < 2) {
            return 1;
        }
        static constexpr std::uint32_t half_to[4] = {1, 3, 4, 2}; // (1/2)^e = 3^e mod 5
        static constexpr int even_with_rest[5] = {0, 6, 2, 8, 4};
        return even_with_rest[rest * half_to[fives % 4] % 5];
    }
};

// The base-5 digits of n, which can be counted up one at a time, with the
// closed forms of the tallies: k digits, m = sum of (d - 1) over digits d >= 2.
struct base5 {
    int digit[14] = {};
    int k = 0;
    int m = 0;

    explicit base5(std::uint32_t n) {
        for (; n > 0; n /= 5) {
            digit[k] = static_cast<int>(n % 5);
            m += std::max(digit[k] - 1, 0);
            ++k;
        }
    }
    // Becomes the digits of n + 1, for n + 1 below 5^14.
    void increment() {
        int i = 0;
        for (; digit[i] == 4; ++i) {
            digit[i] = 0;
            m -= 3;
        }
        if (++digit[i] >= 2) {
            ++m;
        }
        k = std::max(k, i + 1);
    }
    int plomvar() const { return 3 * k + m + 2; }
    int plomsen() const { return k + m + 1; }
};

} // namespace reference
