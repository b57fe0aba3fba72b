// Checks the reading of n on every input of up to LENGTH bytes (default 6)
// over the bytes that matter to it, against the second reader of
// tests/fuzz/second_reader.hpp: the value, the refusal, and how many bytes it takes, a
// refused line left (as from a pipe or a device) or used up (as from a
// file). Prints how many inputs it checked and how many disagreed; exits 1 on
// any disagreement.
//
//   short_inputs [LENGTH]
//
// The bytes: the digits at the ends of the ranges of each base, letters that
// are hexadecimal digits and the next ones that are not, the prefixes, the
// signs, every white space with the carriage return, Ctrl-Z, NUL and a byte
// above 0x7F (a no-break space in Latin-1). The workers of parallel.hpp take
// the inputs in blocks of the same first bytes.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/number.hpp"
#include "parallel.hpp"
#include "tests/cases/escaped.hpp"
#include "tests/fuzz/second_reader.hpp"
#include "tests/unit/memory_source.hpp"

namespace {

constexpr std::string_view alphabet("01789afgxXFG+- \t\v\f\r\n\x1a\0\xa0", 23);

struct results {
    std::atomic<std::uint64_t> checked{0};
    std::atomic<std::uint64_t> disagreed{0}; // inputs with a disagreement
    std::atomic<std::uint64_t> reports{0};
};

const char* name(plom::refusal r) {
    switch (r) {
    case plom::refusal::none:
        break;
    case plom::refusal::not_whole:
        return "not whole";
    case plom::refusal::negative:
        return "negative";
    case plom::refusal::too_large:
        return "too large";
    }
    return "accepted";
}

// Checks one input; the first few disagreements are printed, each line by
// one call of printf, which keeps it whole.
void check(const std::string& input, results& t) {
    const second_reader::result expected = second_reader::read(input);
    bool agreed = true;
    for (const bool use_up : {false, true}) {
        std::size_t consumed = 0;
        const plom::reading got = test::read_as_a_program(input, use_up, consumed);
        const std::size_t want = use_up ? expected.used_up : expected.left;
        if (got.value == expected.reading.value && got.refused == expected.reading.refused &&
            consumed == want) {
            continue;
        }
        agreed = false;
        if (t.reports.fetch_add(1) < 20) {
            std::printf("\"%s\", refused line %s: read %d (%s) taking %zu bytes, expected %d "
                        "(%s) taking %zu\n",
                        test::escaped(input).c_str(), use_up ? "used up" : "left", got.value,
                        name(got.refused), consumed, expected.reading.value,
                        name(expected.reading.refused), want);
        }
    }
    if (!agreed) {
        ++t.disagreed;
    }
}

// Checks every input of `length` bytes that begins with the bytes of `head`,
// the digits of `block` in the base of the alphabet.
void check_block(std::size_t length, std::size_t head, std::size_t block, results& t) {
    const std::size_t base = alphabet.size();
    std::vector<std::size_t> digit(length, 0);
    for (std::size_t i = 0; i < head; ++i, block /= base) {
        digit[i] = block % base;
    }
    std::string input(length, '\0');
    std::uint64_t checked = 0;
    for (;;) {
        for (std::size_t i = 0; i < length; ++i) {
            input[i] = alphabet[digit[i]];
        }
        check(input, t);
        ++checked;
        std::size_t i = head; // the tail counts up, the head stays
        for (; i < length && ++digit[i] == base; ++i) {
            digit[i] = 0;
        }
        if (i == length) {
            t.checked += checked;
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::size_t longest = 6;
    const std::string_view arg = argc == 2 ? argv[1] : "6";
    const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), longest);
    if (argc > 2 || error != std::errc{} || end != arg.data() + arg.size() || longest > 8) {
        std::fprintf(stderr, "usage: %s [LENGTH], at most 8\n", argv[0]);
        return 2;
    }
    results t;
    for (std::size_t length = 0; length <= longest; ++length) {
        // Blocks by the first two bytes, or fewer of a short input.
        const std::size_t head = std::min<std::size_t>(length, 2);
        std::size_t blocks = 1;
        for (std::size_t i = 0; i < head; ++i) {
            blocks *= alphabet.size();
        }
        test::in_parallel(blocks, [&](std::size_t b) { check_block(length, head, b, t); });
    }
    std::printf("checked %llu inputs of up to %zu bytes over %zu bytes on %u threads, "
                "%llu disagreed\n",
                static_cast<unsigned long long>(t.checked.load()), longest, alphabet.size(),
                test::workers(), static_cast<unsigned long long>(t.disagreed.load()));
    return t.disagreed == 0 ? 0 : 1;
}
