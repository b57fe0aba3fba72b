// Fuzzing the reading of n: for any bytes, read_number() must agree with a
// second reader written differently from the same rules (second_reader.hpp)
// on the value, the refusal and where it stops, a refused line left or used
// up; refuse only with one of the three messages; and accept only values that
// read back the same when written in decimal, octal and hexadecimal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/number.hpp"
#include "second_reader.hpp"
#include "tests/unit/memory_source.hpp"

namespace {

// The reading as the programs make it, of an input whose refused line is left
// or used up; `consumed` is how many bytes it took.
plom::reading read(std::string_view bytes, bool use_up, std::size_t& consumed) {
    return test::read_as_a_program(bytes, use_up, consumed);
}

plom::reading read(std::string_view bytes) {
    std::size_t consumed = 0;
    return read(bytes, false, consumed);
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
    std::size_t left = 0;
    std::size_t used_up = 0;
    const plom::reading got = read(bytes, false, left);
    const plom::reading again = read(bytes, true, used_up);
    const second_reader::result expected = second_reader::read(bytes);
    require(got.refused == expected.reading.refused && got.value == expected.reading.value);
    require(again.refused == got.refused && again.value == got.value);
    require(left == expected.left && used_up == expected.used_up);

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
        const plom::reading back = read(text);
        require(back.refused == plom::refusal::none && back.value == got.value);
    }
    return 0;
}
