// Fuzzing the reading of n: for any bytes, read_number() must agree with a
// second reader written differently from the same rules, refuse only with one
// of the three messages, and accept only values that read back the same when
// written in decimal, octal and hexadecimal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/number.hpp"
#include "memory_source.hpp"

namespace {

// The reference: cut the text to the line that holds the number, trim it and
// match the whole of what is left.
plom::reading reference(std::string_view bytes) {
    using plom::refusal;
    std::string text;
    for (const char c : bytes) {
        if (c == '\x1a') {
            break;
        }
        if (c != '\r') {
            text += c;
        }
    }
    const std::string_view space = " \t\n\v\f";
    const std::size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) {
        return {0, refusal::not_whole};
    }
    std::string_view token = std::string_view(text).substr(begin);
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

plom::reading read(std::string_view bytes) {
    test::memory_source in(bytes);
    return plom::read_number(in);
}

std::string in_base(std::uint32_t value, std::uint32_t base) {
    std::string s;
    do {
        s.insert(s.begin(), "0123456789abcdef"[value % base]);
        value /= base;
    } while (value != 0);
    return s;
}

void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const plom::reading got = read(bytes);
    const plom::reading expected = reference(bytes);
    require(got.refused == expected.refused && got.value == expected.value);

    if (got.refused != plom::refusal::none) {
        const std::string_view m = plom::message(got.refused);
        require(m == "n must be a whole number" || m == "n must not be negative" ||
                m == "n must be at most 2147483647");
        require(got.value == 0);
        return 0;
    }
    require(got.value >= 0);
    const auto v = static_cast<std::uint32_t>(got.value);
    struct form {
        const char* prefix;
        std::uint32_t base;
    };
    for (const form f : {form{"", 10}, form{"0", 8}, form{"0x", 16}, form{"+0X", 16}}) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely of overlapping
        // copies for a prefix put before a temporary string.
        std::string text = " \t\n";
        text += f.prefix;
        text += in_base(v, f.base);
        text += " \t\r\n";
        text += bytes;
        const plom::reading again = read(text);
        require(again.refused == plom::refusal::none && again.value == got.value);
    }
    return 0;
}
