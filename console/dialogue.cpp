#include "console/dialogue.hpp"

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "console/arguments.hpp"
#include "console/number.hpp"
#include "console/platform.hpp"

namespace plom {
namespace {

constexpr int standard_input = 0;
constexpr int standard_output = 1;
constexpr int standard_error = 2;

// Makes `call`, a read or write on `fd`, until it moves bytes, reaches the end
// or fails for good; returns what the last one returned. A call that was
// interrupted is made again at once, one that would block once `fd` is ready.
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

// Standard input as a byte source. It holds one block at a time, never the
// whole input, and keeps the error of a failed read.
class input {
public:
    int next() noexcept {
        if (pos_ == len_ && !fill(block_, sizeof block_)) {
            return -1;
        }
        return static_cast<unsigned char>(data_[pos_++]);
    }
    // As skipping_source says; past the block it holds, it reads in large
    // blocks.
    int skip_past(unsigned char a, unsigned char b) noexcept {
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
    int error() const noexcept { return error_; }
    // Gives back to a seekable standard input the bytes read but not taken,
    // so that its offset stands just past the last byte taken.
    void give_back() const noexcept {
        if (pos_ < len_) {
            platform::unread_input(len_ - pos_);
        }
    }

private:
    // Reads the next block into `buf`; false at the end of the input or on
    // an error, and at every call after that.
    bool fill(char* buf, std::size_t size) noexcept {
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
    char block_[4096];
    const char* data_ = nullptr; // the block read last: block_ or drain_block
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// A fixed buffer of text, cut at its size; each use is given room well above
// the longest text it holds.
template <std::size_t Size> class buffer {
public:
    buffer& operator<<(std::string_view s) noexcept {
        const std::size_t n = s.size() < room() ? s.size() : room();
        if (n > 0) {
            std::memcpy(buf_ + len_, s.data(), n);
            len_ += n;
        }
        return *this;
    }
    // Writes `value` in decimal. It is only ever given a digit or a tally,
    // both small and never negative; a negative value writes nothing.
    buffer& operator<<(std::int32_t value) noexcept {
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
    const char* data() const noexcept { return buf_; }
    std::size_t size() const noexcept { return len_; }

private:
    std::size_t room() const noexcept { return sizeof buf_ - len_; }
    char buf_[Size];
    std::size_t len_ = 0;
};

// Writes all `size` bytes of `data` to `fd`. On failure returns false with
// errno set; a write that moves nothing fails as a full device does.
bool write_all(int fd, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const long put =
            persist(fd, [fd, data, size] { return platform::write_some(fd, data, size); });
        if (put < 0) {
            return false;
        }
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

template <std::size_t Size> bool write_all(int fd, const buffer<Size>& b) noexcept {
    return write_all(fd, b.data(), b.size());
}

// A message for standard error, held until end() or until its buffer is
// full, so that a message of any length goes out whole and one of usual
// length in one write. After a failed write the rest is dropped: there is
// nowhere left to report it.
class error_text {
public:
    error_text& operator<<(std::string_view s) noexcept {
        while (!s.empty()) {
            if (len_ == sizeof buf_) {
                end();
            }
            const std::size_t n = s.size() < sizeof buf_ - len_ ? s.size() : sizeof buf_ - len_;
            std::memcpy(buf_ + len_, s.data(), n);
            len_ += n;
            s.remove_prefix(n);
        }
        return *this;
    }
    void end() noexcept {
        if (!failed_ && len_ > 0) {
            failed_ = !write_all(standard_error, buf_, len_);
        }
        len_ = 0;
    }

private:
    char buf_[256];
    std::size_t len_ = 0;
    bool failed_ = false;
};

int fail(const program& p, std::string_view what, const char* detail = nullptr) noexcept {
    error_text line;
    line << p.name << ": " << what;
    if (detail != nullptr) {
        line << ": " << detail;
    }
    line << "\n";
    line.end();
    return 1;
}

int write_error(const program& p) noexcept {
    return fail(p, "write error", std::strerror(errno));
}

// Ends a run whose writes to standard output have all succeeded: closes it,
// and reports a failure the system kept until then as a write error.
int finish(const program& p, int status) noexcept {
    if (platform::close_output() != 0) {
        return write_error(p);
    }
    return status;
}

// Writes `text` to standard output and ends the run: 0, or 1 after a write
// error.
template <std::size_t Size> int answer(const program& p, const buffer<Size>& text) noexcept {
    return write_all(standard_output, text) ? finish(p, 0) : write_error(p);
}

int help(const program& p) noexcept {
    buffer<1024> text;
    text << "Usage: " << p.name << " [--help | --version]\n"
         << "Reads a whole number n from standard input, after the prompt \"n=\", and writes\n"
         << p.about
         << "n: 0 to 2147483647, in decimal, octal (leading 0) or hexadecimal (leading 0x).\n"
         << "Exit status: 0 when the digit, this text or the version was written; 1 when n\n"
         << "or an argument was refused, or on a read or write error.\n"
         << "Full documentation: ";
    // Where there is no man, the manual page is a text file beside the
    // programs.
    if (const std::string_view manual = PLOM_MANUAL_FILE; manual.empty()) {
        text << "man " << p.name << "\n";
    } else {
        text << manual << ", in the folder of this program\n";
    }
    return answer(p, text);
}

int version(const program& p) noexcept {
    buffer<64> text;
    text << p.name << " (plom) " PLOM_VERSION "\n";
    return answer(p, text);
}

int dialogue(const program& p) noexcept {
    if (!write_all(standard_output, "n=", 2)) {
        return write_error(p);
    }

    input in;
    // A refused line of a file is used up, so that the next run over the same
    // file reads the next line. Anything else is read no further: a device
    // or a pipe may never end.
    const reading n = read_number(in, [] { return platform::input_is_file(); });
    in.give_back();
    if (in.error() != 0) {
        return finish(p, fail(p, "read error", std::strerror(in.error())));
    }
    if (n.refused != refusal::none) {
        return finish(p, fail(p, message(n.refused)));
    }

    const state s = compute(n.value, p.rule);
    buffer<64> result; // the digit, a label and a tally
    result << "ultima cifra= " << s.v;
    if (!p.label.empty()) {
        result << p.label << s.count;
    }
    return answer(p, result);
}

// Refuses the arguments as a GNU program does: the reason, then where to
// find the usage, on standard error. Standard output stays untouched.
int refuse(const program& p, const arguments& a) noexcept {
    error_text line;
    line << p.name << ": ";
    describe(a, line);
    line << "\nTry '" << p.name << " --help' for more information.\n";
    line.end();
    return 1;
}

} // namespace

int run(const program& p, int argc, const char* const* argv) noexcept {
    platform::prepare_streams();
    const bool window_of_its_own = platform::console_of_its_own();
    const platform::argument_list args = platform::arguments(argc, argv);
    const arguments a = parse_arguments(args.count, args.values);
    int status = 0;
    bool line_open = false; // the output ends inside a line
    switch (a.say) {
    case arguments_say::go_on:
        status = dialogue(p);
        line_open = status == 0; // the result; a message ends its line
        break;
    case arguments_say::help:
        status = help(p);
        break;
    case arguments_say::version:
        status = version(p);
        break;
    default:
        status = refuse(p, a);
        break;
    }
    // The window would close with the program, and the answer with it.
    if (window_of_its_own) {
        constexpr std::string_view wait = "\r\nPress Enter to close this window.";
        platform::wait_for_enter(line_open ? wait : wait.substr(2));
    }
    return status;
}

} // namespace plom
