#include "console/dialogue.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <unistd.h>

#include "console/number.hpp"

namespace plom {
namespace {

// Standard input as a byte source. It holds one block at a time, never the
// whole input, and keeps the error of a failed read.
class input {
public:
    int next() noexcept {
        if (pos_ == len_) {
            if (ended_) {
                return -1;
            }
            ssize_t got = 0;
            do {
                got = ::read(STDIN_FILENO, block_, sizeof block_);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) {
                error_ = got < 0 ? errno : 0;
                ended_ = true;
                return -1;
            }
            len_ = static_cast<std::size_t>(got);
            pos_ = 0;
        }
        return static_cast<unsigned char>(block_[pos_++]);
    }
    int error() const noexcept { return error_; }

private:
    char block_[4096];
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// A fixed buffer of text, cut at its size; the longest text it ever holds is
// a message with a system error, well below that.
class buffer {
public:
    buffer& operator<<(std::string_view s) noexcept {
        const std::size_t n = s.size() < room() ? s.size() : room();
        if (n > 0) {
            std::memcpy(buf_ + len_, s.data(), n);
            len_ += n;
        }
        return *this;
    }
    buffer& operator<<(std::int32_t value) noexcept {
        char digits[11];
        std::size_t n = 0;
        // Widened so that the magnitude of the lowest value fits.
        std::int64_t rest = value < 0 ? -static_cast<std::int64_t>(value) : value;
        do {
            digits[sizeof digits - ++n] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (value < 0) {
            *this << "-";
        }
        return *this << std::string_view(digits + sizeof digits - n, n);
    }
    std::string_view view() const noexcept { return {buf_, len_}; }

private:
    std::size_t room() const noexcept { return sizeof buf_ - len_; }
    char buf_[256];
    std::size_t len_ = 0;
};

// Writes all of `s` to `fd`. On failure returns false with errno set.
bool write_all(int fd, std::string_view s) noexcept {
    while (!s.empty()) {
        const ssize_t put = ::write(fd, s.data(), s.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        s.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

int fail(const program& p, std::string_view what, const char* detail = nullptr) noexcept {
    buffer line;
    line << p.name << ": " << what;
    if (detail != nullptr) {
        line << ": " << detail;
    }
    line << "\n";
    write_all(STDERR_FILENO, line.view()); // nowhere left to report a failure here
    return 1;
}

int write_error(const program& p) noexcept {
    return fail(p, "write error", std::strerror(errno));
}

} // namespace

int dialogue(const program& p) noexcept {
    if (!write_all(STDOUT_FILENO, "n=")) {
        return write_error(p);
    }

    input in;
    const reading n = read_number(in);
    if (in.error() != 0) {
        return fail(p, "read error", std::strerror(in.error()));
    }
    if (n.refused != refusal::none) {
        return fail(p, message(n.refused));
    }

    const state s = compute(n.value, p.rule);
    buffer result;
    result << "ultima cifra= " << s.v;
    if (!p.label.empty()) {
        result << p.label << s.count;
    }
    if (!write_all(STDOUT_FILENO, result.view())) {
        return write_error(p);
    }
    return 0;
}

} // namespace plom
