// A second reader of n, written differently from console/number.hpp from the
// same rules, for the fuzz target and the check of every short input.
//
// The value and the refusal: cut the text to the line that holds the number,
// trim it and match the whole of what is left. Where the reading stops: on a
// line that holds a number, at its end; on one that holds none, at the first
// byte after which what has been read can no longer begin such a line, or,
// when the refused line is used up, at the end of that byte's line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "console/number.hpp"

namespace second_reader {

struct result {
    plom::reading reading;
    std::size_t left = 0;    // bytes taken when a refused line is left
    std::size_t used_up = 0; // bytes taken when a refused line is used up
};

namespace detail {

using plom::refusal;

constexpr std::string_view space = " \t\n\v\f";

// The verdict on `text`, which holds neither carriage returns nor Ctrl-Z.
inline plom::reading verdict(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(space);
    if (begin == std::string_view::npos) {
        return {0, refusal::not_whole};
    }
    std::string_view token = text.substr(begin);
    token = token.substr(0, token.find('\n'));
    token = token.substr(0, token.find_last_not_of(" \t\v\f") + 1);

    const bool minus = token.starts_with('-');
    if (token.starts_with('-') || token.starts_with('+')) {
        token.remove_prefix(1);
    }
    std::string_view digits;
    std::string_view allowed;
    std::uint64_t base = 10;
    if (token.starts_with("0x") || token.starts_with("0X")) {
        digits = token.substr(2);
        allowed = "0123456789abcdefABCDEF";
        base = 16;
    } else if (token.starts_with('0')) {
        digits = token.substr(1);
        allowed = "01234567";
        base = 8;
    } else {
        digits = token;
        allowed = "0123456789";
    }
    const bool empty_allowed = base == 8; // "0" alone
    if ((digits.empty() && !empty_allowed) ||
        digits.find_first_not_of(allowed) != std::string_view::npos) {
        return {0, refusal::not_whole};
    }
    std::uint64_t value = 0; // saturates just above the largest value
    for (const char c : digits) {
        const std::uint64_t d =
            c <= '9' ? std::uint64_t(c - '0') : std::uint64_t((c | 0x20) - 'a' + 10);
        value = std::min<std::uint64_t>(value * base + d, std::uint64_t{1} << 32);
    }
    if (minus && value != 0) {
        return {0, refusal::negative};
    }
    if (value > 2147483647) {
        return {0, refusal::too_large};
    }
    return {static_cast<std::int32_t>(value), refusal::none};
}

// Whether some bytes after `prefix` would make it a line that holds a number:
// it holds one already, or it would with a digit 1 after it.
inline bool can_begin_a_number(const std::string& prefix) {
    return verdict(prefix).refused != refusal::not_whole ||
           verdict(prefix + "1").refused != refusal::not_whole;
}

} // namespace detail

inline result read(std::string_view bytes) {
    // The text, and where it ends among the bytes: at their end or just past
    // the Ctrl-Z.
    const std::size_t ctrl_z = bytes.find('\x1a');
    const std::string_view before_end = bytes.substr(0, ctrl_z);
    const std::size_t end = ctrl_z == std::string_view::npos ? bytes.size() : ctrl_z + 1;
    std::string text;
    std::copy_if(before_end.begin(), before_end.end(), std::back_inserter(text),
                 [](char c) { return c != '\r'; });
    // The offset among the bytes just past character `i` of the text.
    const auto past = [&](std::size_t i) {
        std::size_t at = 0;
        for (std::size_t seen = 0;; ++at) {
            if (before_end[at] != '\r' && seen++ == i) {
                return at + 1;
            }
        }
    };
    const auto past_line_of = [&](std::size_t i) {
        const std::size_t line_feed = text.find('\n', i);
        return line_feed == std::string::npos ? end : past(line_feed);
    };

    const plom::reading r = detail::verdict(text);
    const std::size_t first = text.find_first_not_of(detail::space);
    if (first == std::string::npos) {
        return {r, end, end};
    }
    if (r.refused != plom::refusal::not_whole) {
        return {r, past_line_of(first), past_line_of(first)};
    }
    // The first character at which the text read so far can no longer begin
    // a number; there is none when the text ends first. A prefix that can
    // not begin one never can once longer, so the search halves the line.
    std::size_t lo = first;
    std::size_t hi = std::min(text.find('\n', first), text.size() - 1) + 1;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (detail::can_begin_a_number(text.substr(0, mid + 1))) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == text.size()) {
        return {r, end, end};
    }
    return {r, past(lo), past_line_of(lo)};
}

} // namespace second_reader
