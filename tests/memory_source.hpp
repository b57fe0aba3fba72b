// Bytes from memory as a byte source for read_number(), for the tests of the
// reading that hold their input whole.
#pragma once

#include <cstddef>
#include <string_view>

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

} // namespace test
