// The digit engine: the last non-zero decimal digit of n! without forming n!.
//
// The engine splits n into base-5 digits, multiplies the factorials of those
// digits modulo 10, sums the successive quotients of n by 5 as an exponent of
// two and finally multiplies by the last digit of two to that exponent.
//
// Every 32-bit input, negative ones included, yields a digit 0..9; the digit is
// the last non-zero digit of n! for every n >= 0. No step overflows: a product
// before reduction stays below 200 and the exponent below |n| / 4.
#pragma once

#include <array>
#include <cstdint>

namespace plom {

// What each of the engine's five tally points adds to `count`. A default
// constructed tally counts nothing.
struct tally {
    std::int32_t remainder = 0; // right after nmod5 is taken
    std::int32_t quotient = 0;  // right after n is divided by 5
    std::int32_t factor = 0;    // right after each multiplication of v by i
    std::int32_t reduction = 0; // right after v is reduced modulo 10
    std::int32_t finish = 0;    // right after the finish step
};

// The engine's whole state, with its start values. Put the input in `n`; a
// state is spent by one run, so each run needs a fresh one.
struct state {
    std::int32_t n = 0;     // number still to be split; 0 after the run
    std::int32_t nmod5 = 0; // current base-5 digit
    std::int32_t i = 0;     // factor counter of the digit factorial
    std::int32_t v = 1;     // running last digit; the result after the run
    std::int32_t nr2 = 0;   // exponent of two: the sum of all quotients by 5
    std::int32_t vnr2 = 0;  // last digit of two to the power nr2
    std::int32_t count = 0; // the operation tally
};

// Last digit of 2^r for r = nr2 % 4 and nr2 > 0.
inline constexpr std::array<std::int32_t, 4> pow2_last_digit{6, 2, 4, 8};

// Runs the engine once over `s.n`, adding the amounts of `t` to `s.count` at
// the tally points. Leaves the digit in `s.v`. Cannot fail.
constexpr void run(state& s, const tally& t) noexcept {
    while (s.n != 0) {
        s.nmod5 = s.n % 5;
        s.count += t.remainder;
        s.n = s.n / 5;
        s.count += t.quotient;
        s.nr2 += s.n;
        for (s.i = 2; s.i <= s.nmod5; ++s.i) {
            s.v *= s.i;
            s.count += t.factor;
        }
        s.v %= 10;
        s.count += t.reduction;
    }
    if (s.nr2 == 0) {
        s.vnr2 = 1;
    } else if (const std::int32_t r = s.nr2 % 4; r >= 0) {
        // Only a negative n gives a negative exponent. A multiple of 4 has
        // remainder 0 and takes row 0 (n = -20 gives 6); any other negative
        // exponent has a negative remainder, matches no row and leaves vnr2
        // as it is.
        s.vnr2 = pow2_last_digit[static_cast<std::size_t>(r)];
    }
    s.v = s.v * s.vnr2 % 10;
    s.count += t.finish;
}

// Runs a fresh engine over `n` and returns its spent state: the digit in `v`,
// the tally in `count`.
[[nodiscard]] constexpr state compute(std::int32_t n, const tally& t = {}) noexcept {
    state s;
    s.n = n;
    run(s, t);
    return s;
}

} // namespace plom
