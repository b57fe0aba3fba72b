// Bytes from memory as a byte source for read_number(), for the tests of the
// reading that hold their input whole, and the reading of them as a program
// reads its input.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/number.hpp"

namespace test {

class memory_source {
public:
    constexpr explicit memory_source(std::string_view bytes) noexcept : bytes_(bytes) {}
    constexpr int next() noexcept {
        if (pos_ == bytes_.size()) {
            return -1;
        }
        return static_cast<unsigned char>(bytes_[pos_++]);
    }
    // How many bytes have been taken.
    constexpr std::size_t consumed() const noexcept { return pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Reads n from `bytes` as a program does, then, when `use_up` says so, takes
// the rest of a refused line as a program does from a file; `consumed` is how
// many bytes were taken in all.
inline plom::reading read_as_a_program(std::string_view bytes, bool use_up, std::size_t& consumed) {
    memory_source in(bytes);
    const plom::reading r = plom::read_number(in);
    if (use_up && r.line_left) {
        plom::use_up_line(in);
    }
    consumed = in.consumed();
    return r;
}

} // namespace test
