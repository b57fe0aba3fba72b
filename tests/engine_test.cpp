#include "engine/engine.hpp"
#include "engine/tally.hpp"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The last decimal digit of 2^e, by repeated squaring modulo 10.
int last_digit_of_power_of_two(std::int64_t e) {
    int result = 1;
    int base = 2;
    for (; e > 0; e /= 2) {
        if (e % 2 == 1) {
            result = result * base % 10;
        }
        base = base * base % 10;
    }
    return result;
}

// The last non-zero digit of n! straight from its definition: the product of
// 1..n with every factor 2 and 5 taken out, modulo 10, times the last digit of
// 2 to the power (twos - fives). Walks n upwards; call with increasing n.
class definitional_digit {
public:
    int next_up_to(std::int64_t n) {
        for (; k_ < n;) {
            std::int64_t f = ++k_;
            for (; f % 2 == 0; f /= 2) {
                ++twos_minus_fives_;
            }
            for (; f % 5 == 0; f /= 5) {
                --twos_minus_fives_;
            }
            odd_ = static_cast<int>(odd_ * (f % 10) % 10);
        }
        return odd_ * last_digit_of_power_of_two(twos_minus_fives_) % 10;
    }

private:
    std::int64_t k_ = 0;
    int odd_ = 1;
    std::int64_t twos_minus_fives_ = 0;
};

TEST(Engine, AgreesWithTheDefinitionUpTo100000) {
    definitional_digit expected;
    for (std::int32_t n = 0; n <= 100000; ++n) {
        ASSERT_EQ(plom::compute(n).v, expected.next_up_to(n)) << "n = " << n;
    }
}

TEST(Engine, KnownDigits) {
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    struct row {
        std::int32_t n;
        std::int32_t digit;
    };
    // Non-negative n against known factorials; negative n run the same
    // arithmetic without a multiplication, so only the power of two remains.
    const row rows[] = {
        {0, 1},  {1, 1},   {2, 2},   {3, 6},   {4, 4},   {5, 2},    {10, 8},  {12, 6}, {20, 4},
        {24, 6}, {25, 4},  {100, 4}, {624, 6}, {625, 6}, {max, 8},  {-1, 1},  {-4, 1}, {-5, 0},
        {-7, 0}, {-19, 0}, {-20, 6}, {-24, 6}, {-25, 0}, {-100, 6}, {min, 0},
    };
    for (const row& r : rows) {
        EXPECT_EQ(plom::compute(r.n).v, r.digit) << "n = " << r.n;
    }
}

TEST(Engine, RunSpendsTheState) {
    const plom::state s = plom::compute(10);
    EXPECT_EQ(s.n, 0);
    EXPECT_EQ(s.nr2, 2); // 10 / 5 + 2 / 5
    EXPECT_EQ(s.vnr2, 4);
}

// The closed forms of the two tallies, from the base-5 digits of n >= 0: with
// k digits and m the sum of d - 1 over the digits d >= 2, plomvar counts
// 3k + m + 2 and plomsen k + m + 1.
struct closed_forms {
    std::int32_t plomvar;
    std::int32_t plomsen;
};
closed_forms tallies_of(std::int32_t n) {
    std::int32_t k = 0;
    std::int32_t m = 0;
    for (; n > 0; n /= 5) {
        ++k;
        m += n % 5 >= 2 ? n % 5 - 1 : 0;
    }
    return {.plomvar = 3 * k + m + 2, .plomsen = k + m + 1};
}

void expect_tallies(std::int32_t n) {
    const closed_forms expected = tallies_of(n);
    EXPECT_EQ(plom::compute(n, plom::plomvar_rule).count, expected.plomvar) << "n = " << n;
    EXPECT_EQ(plom::compute(n, plom::plomsen_rule).count, expected.plomsen) << "n = " << n;
}

TEST(Tally, MatchesTheClosedFormsUpTo100000) {
    for (std::int32_t n = 0; n <= 100000; ++n) {
        expect_tallies(n);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(Tally, MatchesTheClosedFormsAcrossTheWholeRange) {
    // A spread with every digit count, and the powers of 5 and the numbers
    // just below them, where the digit count changes.
    for (std::int64_t n = 100001; n <= std::numeric_limits<std::int32_t>::max(); n += 1000003) {
        expect_tallies(static_cast<std::int32_t>(n));
    }
    for (std::int64_t p = 5; p <= std::numeric_limits<std::int32_t>::max(); p *= 5) {
        expect_tallies(static_cast<std::int32_t>(p - 1));
        expect_tallies(static_cast<std::int32_t>(p));
    }
    expect_tallies(std::numeric_limits<std::int32_t>::max());
}

TEST(Tally, NegativeNCountsOnlyThePassesAndTheFinish) {
    EXPECT_EQ(plom::compute(-7, plom::plomvar_rule).count, 8);
    EXPECT_EQ(plom::compute(-7, plom::plomsen_rule).count, 3);
}

TEST(Tally, ADefaultTallyCountsNothing) {
    EXPECT_EQ(plom::compute(std::numeric_limits<std::int32_t>::max()).count, 0);
}

// The engine is usable at compile time.
static_assert(plom::compute(10).v == 8);

} // namespace
