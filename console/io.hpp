// Standard input and output as the dialogue uses them: bytes moved whatever
// the system makes of a call. A call that was interrupted is made again at
// once, one that would block once its stream is ready; only an error that
// stays is reported, with errno set as the system set it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plom::io {

// Standard input as a byte source for the reading of n (console/number.hpp).
// It holds one block at a time, never the whole input, and keeps the error
// of a failed read.
class input {
public:
    // The next byte, 0..255, or -1 at the end of the input or after an error.
    int next() noexcept;
    // Takes the bytes up to and including the first that is `a` or `b`, or up
    // to the end of the input, and returns that byte, or -1 at the end. Past
    // the block it holds it reads in large blocks.
    int skip_past(unsigned char a, unsigned char b) noexcept;
    // The errno of the read that failed; 0 when none did.
    [[nodiscard]] int error() const noexcept { return error_; }
    // Gives back to a seekable standard input the bytes read but not taken,
    // so that its offset stands just past the last byte taken.
    void give_back() const noexcept;

private:
    bool fill(char* buf, std::size_t size) noexcept;

    char block_[4096];
    const char* data_ = nullptr; // the block read last
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

// Text for standard output (1) or standard error (2), held until end() or
// until its buffer is full, so that a text of any length goes out whole and
// one of usual length, all the programs write, in one write. After a failed
// write the rest is dropped.
class text {
public:
    explicit text(int fd) noexcept : fd_(fd) {}
    text& operator<<(std::string_view s) noexcept;
    // `value` in decimal. Only a digit or a tally is ever written, both small
    // and never negative; a negative value writes nothing.
    text& operator<<(std::int32_t value) noexcept;
    // Writes what is held. True when every byte given went out; otherwise
    // false, with errno set by the write that failed (ENOSPC for one that
    // moved nothing, as a full device does).
    bool end() noexcept;

private:
    int fd_;
    char buf_[1024];
    std::size_t len_ = 0;
    bool failed_ = false;
};

// Closes standard output, so that a failure the system reports only then is
// seen. True on success; otherwise false with errno set.
bool close_output() noexcept;

} // namespace plom::io
