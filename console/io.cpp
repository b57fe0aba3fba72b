#include "console/io.hpp"

#include <cerrno>
#include <cstring>

#include "console/platform.hpp"

namespace plom::io {
namespace {

constexpr int standard_input = 0;

// Makes `call`, a read or write on `fd`, until it moves bytes, reaches the end
// or fails for good; returns what the last one returned.
template <typename Call> long persist(int fd, Call call) noexcept {
    for (;;) {
        const long done = call();
        if (done >= 0) {
            return done;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return -1;
        }
        if (platform::wait_ready(fd) != 0 && errno != EINTR) {
            return -1;
        }
    }
}

// The block a refused line of a file is drained through: large, so that few
// reads take it, and static, as a stack may be small (64 KiB under WASI).
char drain_block[std::size_t{1} << 17];

} // namespace

int input::next() noexcept {
    if (pos_ == len_ && !fill(block_, sizeof block_)) {
        return -1;
    }
    return static_cast<unsigned char>(data_[pos_++]);
}

int input::skip_past(unsigned char a, unsigned char b) noexcept {
    // A piece at a time, small enough for the search for `b` to find its
    // bytes in the processor's nearest cache, where that for `a` left them.
    constexpr std::size_t piece = 16384;
    for (;;) {
        if (pos_ == len_ && !fill(drain_block, sizeof drain_block)) {
            return -1;
        }
        const char* from = data_ + pos_;
        std::size_t upto = len_ - pos_ < piece ? len_ - pos_ : piece;
        const void* hit = std::memchr(from, a, upto);
        if (hit != nullptr) {
            upto = static_cast<std::size_t>(static_cast<const char*>(hit) - from);
        }
        if (const void* first_b = std::memchr(from, b, upto); first_b != nullptr) {
            hit = first_b;
        }
        if (hit != nullptr) {
            pos_ += static_cast<std::size_t>(static_cast<const char*>(hit) - from) + 1;
            return *static_cast<const unsigned char*>(hit);
        }
        pos_ += upto;
    }
}

void input::give_back() const noexcept {
    if (pos_ < len_) {
        platform::unread_input(len_ - pos_);
    }
}

// Reads the next block into `buf`; false at the end of the input or on an
// error, and at every call after that.
bool input::fill(char* buf, std::size_t size) noexcept {
    if (ended_) {
        return false;
    }
    const long got =
        persist(standard_input, [buf, size] { return platform::read_input(buf, size); });
    if (got <= 0) {
        error_ = got < 0 ? errno : 0;
        ended_ = true;
        return false;
    }
    data_ = buf;
    len_ = static_cast<std::size_t>(got);
    pos_ = 0;
    return true;
}

text& text::operator<<(std::string_view s) noexcept {
    // By pointer and count: string_view's own steps would check their bounds
    // where the C++ library asserts, and bring that library in.
    const char* from = s.data();
    for (std::size_t left = s.size(); left > 0;) {
        if (len_ == sizeof buf_) {
            (void)end();
        }
        const std::size_t n = left < sizeof buf_ - len_ ? left : sizeof buf_ - len_;
        std::memcpy(buf_ + len_, from, n);
        len_ += n;
        from += n;
        left -= n;
    }
    return *this;
}

text& text::operator<<(std::int32_t value) noexcept {
    if (value < 0) {
        return *this;
    }
    char digits[10];
    std::size_t n = 0;
    do {
        digits[sizeof digits - ++n] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return *this << std::string_view(digits + sizeof digits - n, n);
}

bool text::end() noexcept {
    const char* data = buf_;
    std::size_t size = failed_ ? 0 : len_;
    len_ = 0;
    while (size > 0) {
        const long put =
            persist(fd_, [this, data, size] { return platform::write_some(fd_, data, size); });
        if (put <= 0) {
            if (put == 0) {
                errno = ENOSPC;
            }
            failed_ = true;
            break;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return !failed_;
}

bool close_output() noexcept {
    return platform::close_output() == 0;
}

} // namespace plom::io
