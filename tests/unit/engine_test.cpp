/*
 * Checks what plom::compute leaves in the state it returns: the digit in v, the spent working
 * fields and the count kept under a rule. Consecutive n are held against the models of
 * reference.hpp, while a table of fixed digits adds negative n and both ends of the 32-bit range.
 * The counts go through one helper, first for consecutive n, then in wide strides up to the limit.
 */
#include "engine/engine.hpp"
#include "engine/tally.hpp"
#include "reference.hpp"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(Engine, AgreesWithTheDefinitionUpTo100000) {
    // The model is carried from one n to the next, so the loop must hand it each factor once, in
    // rising order. Zero is held back, since 0! is 1.
    reference::definition expected;
    for (std::uint32_t n = 0; n <= 100000; ++n) {
        if (n > 0) {
            expected.take(n);
        }
        ASSERT_EQ(plom::compute(static_cast<std::int32_t>(n)).v, expected.digit()) << "n = " << n;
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

// Needs n of zero or more: the cast would turn a negative n into a huge one for the model.
void expect_tallies(std::int32_t n) {
    const reference::base5 expected(static_cast<std::uint32_t>(n));
    EXPECT_EQ(plom::compute(n, plom::plomvar_rule).count, expected.plomvar()) << "n = " << n;
    EXPECT_EQ(plom::compute(n, plom::plomsen_rule).count, expected.plomsen()) << "n = " << n;
}

TEST(Tally, MatchesTheClosedFormsUpTo100000) {
    for (std::int32_t n = 0; n <= 100000; ++n) {
        expect_tallies(n);
        // EXPECT_EQ lets a test run on, so without this one fault could be reported for thousands
        // of n.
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
    // The 64-bit p lets the loop end: after 5^13 = 1220703125 comes 6103515625, which 32 bits
    // cannot hold.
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
