// Reading n: one whole number from a stream of bytes.
//
// The bytes are read as text: every carriage return is dropped and a byte 26
// (Ctrl-Z) ends the input. White space, line feeds included, may come before
// the number; then one optional sign "+" or "-", then the number in decimal,
// octal (a leading "0") or hexadecimal (a leading "0x" or "0X"). After the
// number only white space may follow up to the end of its line or of the
// input. Only a line feed ends a line.
//
// The reading takes the bytes up to the end of the number's line: its line
// feed, the end of the input or the Ctrl-Z that ends it. A line refused as no
// whole number is left at the first byte that does not fit, the last one
// taken, and the reading says so; use_up_line() then takes the rest of that
// line, for a caller that wants it gone. The rest of the input is never read.
//
// A reading is refused when there is no such number (not_whole), when the
// number is below zero (negative; "-0" is 0) or when it is above 2147483647
// (too_large), in that order of precedence. Digits are read however many
// there are; nothing overflows.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>

namespace plom {

enum class refusal : std::uint8_t { none, not_whole, negative, too_large };

struct reading {
    std::int32_t value = 0; // 0..2147483647 when not refused, else 0
    refusal refused = refusal::none;
    bool line_left = false; // refused before the end of its line: the rest is unread
};

// The message that explains a refusal; empty for refusal::none.
[[nodiscard]] constexpr std::string_view message(refusal r) noexcept {
    switch (r) {
    case refusal::none:
        break;
    case refusal::not_whole:
        return "n must be a whole number";
    case refusal::negative:
        return "n must not be negative";
    case refusal::too_large:
        return "n must be at most 2147483647";
    }
    return {};
}

// A source of bytes: next() returns the next byte as 0..255, or -1 at the end
// of the input. read_number() stops at the first -1 and never asks again.
template <typename S>
concept byte_source = requires(S& s) {
    { s.next() } -> std::same_as<int>;
};

// A source that can also skip: skip_past(a, b) takes the bytes up to and
// including the first that is `a` or `b`, or up to the end of the input, as
// next() would one at a time, and returns that byte, or -1 at the end.
// use_up_line() takes the rest of a refused line so when the source can.
template <typename S>
concept skipping_source = byte_source<S> && requires(S& s, unsigned char a, unsigned char b) {
    { s.skip_past(a, b) } -> std::same_as<int>;
};

namespace detail {

constexpr bool is_space(int c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

// The value of `c` as a digit of `base` (8, 10 or 16), or -1.
constexpr std::int32_t digit_value(int c, std::int32_t base) noexcept {
    std::int32_t d = -1;
    if (c >= '0' && c <= '9') {
        d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
    }
    return d < base ? d : -1;
}

// The text layer over a byte source: drops carriage returns, ends at byte 26.
template <byte_source S> class text {
public:
    constexpr explicit text(S& bytes) noexcept : bytes_(bytes) {}
    constexpr int next() {
        int c = bytes_.next();
        while (c == '\r') {
            c = bytes_.next();
        }
        return c == 26 ? -1 : c;
    }
    // Takes the rest of the line: its line feed, or up to the end of the input
    // or the Ctrl-Z that ends it.
    constexpr void skip_line() {
        if constexpr (skipping_source<S>) {
            (void)bytes_.skip_past('\n', 26);
        } else {
            int c = 0;
            do {
                c = next();
            } while (c != '\n' && c != -1);
        }
    }

private:
    S& bytes_;
};

// Refuses a line as no whole number at `c`, the last byte taken.
constexpr reading not_whole(int c) noexcept {
    return {.value = 0, .refused = refusal::not_whole, .line_left = c != '\n' && c != -1};
}

} // namespace detail

// Reads n from `bytes` by the rules at the top of this file.
template <byte_source S> [[nodiscard]] constexpr reading read_number(S& bytes) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    detail::text<S> in(bytes);

    int c = in.next();
    while (detail::is_space(c)) {
        c = in.next();
    }
    const bool minus = c == '-';
    if (c == '+' || c == '-') {
        c = in.next();
    }

    std::int32_t base = 10;
    bool digits = false;
    if (c == '0') {
        c = in.next();
        if (c == 'x' || c == 'X') {
            base = 16;
            c = in.next();
        } else {
            base = 8; // the 0 is a number by itself; more digits are octal
            digits = true;
        }
    }

    std::int32_t value = 0;
    bool too_large = false;
    for (std::int32_t d = 0; (d = detail::digit_value(c, base)) >= 0; c = in.next()) {
        digits = true;
        // In 64 bits the next value cannot overflow (it stays below 2^35), and
        // the check needs no division, which some processors lack.
        const std::int64_t next = std::int64_t{value} * base + d;
        if (next > max) {
            too_large = true; // keep reading the digits, the line may still be bad
        } else {
            value = static_cast<std::int32_t>(next);
        }
    }
    if (!digits) {
        return detail::not_whole(c);
    }
    while (c != '\n' && c != -1) {
        if (!detail::is_space(c)) {
            return detail::not_whole(c);
        }
        c = in.next();
    }
    if (minus && (value != 0 || too_large)) {
        return {.value = 0, .refused = refusal::negative};
    }
    if (too_large) {
        return {.value = 0, .refused = refusal::too_large};
    }
    return {.value = value, .refused = refusal::none};
}

// Takes from `bytes` the rest of the line that a reading left (line_left):
// up to and including its line feed, or up to the end of the input or the
// Ctrl-Z that ends it first.
template <byte_source S> constexpr void use_up_line(S& bytes) {
    detail::text<S>(bytes).skip_line();
}

} // namespace plom
