// Checks the engine on every n from `first` to `last` (default: all of
// 0..2147483647): the digit against two independent running products, and
// both tallies against their closed forms. Prints how many inputs it checked
// and how many disagreed; exits 1 on any disagreement.
//
//   exhaustive [first last]
//
// Without arguments the range is that of the environment variable
// PLOM_EXHAUSTIVE_RANGE, "first last", when it is set: so a build configured
// without a range of its own (a distribution's) can still be given a shorter
// run at test time.
//
// The references are those of tests/unit/reference.hpp. Both digit references are
// running products, so the range is cut into blocks: a first pass
// finds each block's own product, a second checks every block from the
// product of all the blocks before it. Workers take blocks as they come:
// threads, where the system has them (parallel.hpp).
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/tally.hpp"
#include "parallel.hpp"
#include "tests/unit/reference.hpp"

namespace {

using u32 = std::uint32_t;
using i64 = std::int64_t;

// Both running products after the factors 1..n.
struct product {
    reference::definition a;
    reference::by_fives b;

    void take(u32 k) {
        a.take(k);
        b.take(k);
    }
    void append(const product& later) {
        a.append(later.a);
        b.append(later.b);
    }
};

struct results {
    std::atomic<i64> checked{0};
    std::atomic<i64> disagreed{0}; // inputs with at least one disagreement
    std::atomic<i64> reports{0};
};

// Notes one disagreement about n; the first few are printed, each line by
// one call, which the C library makes whole among threads.
void report(results& t, u32 n, const char* what, int got, int expected) {
    if (t.reports.fetch_add(1) < 20) {
        std::printf("n = %u: %s is %d, expected %d\n", n, what, got, expected);
    }
}

// Checks first..last, starting from the product of 1..first-1.
void check(u32 first, u32 last, product p, results& t) {
    reference::base5 digits(first);
    for (u32 n = first;; ++n) {
        if (n > 0) {
            p.take(n);
        }
        const auto v = static_cast<std::int32_t>(n);
        const int a = p.a.digit();
        const int b = p.b.digit(n);
        const plom::state plain = plom::compute(v);
        const plom::state var = plom::compute(v, plom::plomvar_rule);
        const plom::state sen = plom::compute(v, plom::plomsen_rule);
        bool agreed = true;
        const auto expect = [&](const char* what, int got, int expected) {
            if (got != expected) {
                report(t, n, what, got, expected);
                agreed = false;
            }
        };
        expect("reference B", b, a);
        expect("the plomit digit", plain.v, a);
        expect("the plomvar digit", var.v, a);
        expect("the plomsen digit", sen.v, a);
        expect("the plomvar tally", var.count, digits.plomvar());
        expect("the plomsen tally", sen.count, digits.plomsen());
        if (!agreed) {
            ++t.disagreed;
        }
        if (n == last) {
            break;
        }
        digits.increment();
    }
    t.checked += i64{last} - first + 1;
}

bool parse(std::string_view s, u32& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && out <= 2147483647u;
}

// "first last", one space between.
bool parse_range(std::string_view s, u32& first, u32& last) {
    const std::size_t space = s.find(' ');
    return space != std::string_view::npos && parse(s.substr(0, space), first) &&
           parse(s.substr(space + 1), last);
}

} // namespace

int main(int argc, char** argv) {
    u32 first = 0;
    u32 last = 2147483647u;
    const char* range = argc == 1 ? std::getenv("PLOM_EXHAUSTIVE_RANGE") : nullptr;
    if (range != nullptr && *range != '\0') {
        if (!parse_range(range, first, last) || first > last) {
            std::fprintf(stderr,
                         "%s: PLOM_EXHAUSTIVE_RANGE is \"first last\" within 0..2147483647, "
                         "not \"%s\"\n",
                         argv[0], range);
            return 2;
        }
    } else if (argc != 1 &&
               (argc != 3 || !parse(argv[1], first) || !parse(argv[2], last) || first > last)) {
        std::fprintf(stderr, "usage: %s [first last], within 0..2147483647\n", argv[0]);
        return 2;
    }

    // Blocks of 2^24 inputs, the first from `first`, the others on multiples
    // of the block size. n fits in 32 bits unsigned one past 2147483647.
    constexpr u32 block = 1u << 24;
    std::vector<u32> starts{first};
    for (u32 s = (first / block + 1) * block; s <= last; s += block) {
        starts.push_back(s);
    }
    const std::size_t blocks = starts.size();
    const auto end_of = [&](std::size_t b) { return b + 1 < blocks ? starts[b + 1] - 1 : last; };

    // Pass 1: each block's own product, and the product of 1..first-1.
    std::vector<product> own(blocks);
    test::in_parallel(blocks, [&](std::size_t b) {
        for (u32 k = std::max(starts[b], 1u); k <= end_of(b); ++k) {
            own[b].take(k);
        }
    });
    std::vector<product> before(blocks);
    for (u32 k = 1; k < first; ++k) {
        before[0].take(k);
    }
    for (std::size_t b = 1; b < blocks; ++b) {
        before[b] = before[b - 1];
        before[b].append(own[b - 1]);
    }

    // Pass 2: every block from the product of everything before it.
    results t;
    test::in_parallel(blocks, [&](std::size_t b) { check(starts[b], end_of(b), before[b], t); });

    std::printf("checked %lld inputs (%u to %u) on %u threads, %lld disagreed\n",
                static_cast<long long>(t.checked.load()), first, last, test::workers(),
                static_cast<long long>(t.disagreed.load()));
    return t.disagreed == 0 ? 0 : 1;
}
