/*
 * Plays reads, writes and waits against strings and queues in one shared scripted::system, which a
 * test fills beforehand and inspects afterwards. Reads and writes go through next(), which counts
 * the call, refuses a blocked descriptor, then applies one step; bytes move only when it succeeds.
 * After an EAGAIN, wait_ready() must succeed on that descriptor before its next call can reach the
 * script.
 */
#include "scripted_platform.hpp"

#include <algorithm>
#include <cerrno>

#include "console/platform.hpp"

namespace scripted {

system& current() {
    static system s;
    return s;
}

namespace {

// Counts a call; false once there have been too many.
bool counted(system& s) {
    // The 10000th call still passes and the 10001st sets the flag; the short circuit then stops
    // the counter.
    s.runaway = s.runaway || ++s.calls > 10000;
    if (s.runaway) {
        errno = EIO;
    }
    return !s.runaway;
}

// The step of the next call on `fd`, taken from `steps`: fails when blocked,
// and a failure with EAGAIN blocks.
bool next(system& s, int fd, std::deque<step>& steps, std::size_t& most) {
    if (!counted(s)) {
        return false;
    }
    // Checked before a step is taken, so retrying without a wait uses up none of the script.
    if (s.blocked[fd]) {
        errno = EAGAIN;
        return false;
    }
    step now{};
    if (!steps.empty()) {
        now = steps.front();
        steps.pop_front();
    }
    if (now.error != 0) {
        s.blocked[fd] = now.error == EAGAIN;
        errno = now.error;
        return false;
    }
    // A step can only lower the amount: with 10 bytes possible, moves(3) gives 3 and moves(20)
    // still 10.
    if (now.most >= 0) {
        most = std::min(most, static_cast<std::size_t>(now.most));
    }
    return true;
}

} // namespace
} // namespace scripted

namespace plom::platform {

argument_list arguments(int argc, const char* const* argv) noexcept {
    return {.count = argc, .values = argv};
}

void prepare_streams() noexcept {}

long read_input(char* buf, std::size_t size) noexcept {
    scripted::system& s = scripted::current();
    std::size_t n = std::min(size, s.input.size() - s.offset);
    if (!scripted::next(s, 0, s.reads, n)) {
        return -1;
    }
    std::copy_n(s.input.data() + s.offset, n, buf);
    s.offset += n;
    return static_cast<long>(n);
}

long write_some(int fd, const char* buf, std::size_t size) noexcept {
    scripted::system& s = scripted::current();
    std::size_t n = size;
    if (!scripted::next(s, fd, s.writes[static_cast<std::size_t>(fd)], n)) {
        return -1;
    }
    (fd == 1 ? s.out : s.err).append(buf, n);
    return static_cast<long>(n);
}

int wait_ready(int fd) noexcept {
    scripted::system& s = scripted::current();
    if (!scripted::counted(s)) {
        return -1;
    }
    int error = 0;
    if (!s.wait_errors.empty()) {
        error = s.wait_errors.front();
        s.wait_errors.pop_front();
    }
    if (error != 0) {
        errno = error;
        return -1;
    }
    // A failed wait has returned by now, leaving the descriptor blocked.
    s.blocked[fd] = false;
    return 0;
}

bool input_is_file() noexcept {
    return scripted::current().in == scripted::kind::file;
}

void unread_input(std::size_t count) noexcept {
    scripted::system& s = scripted::current();
    // A pipe has no offset to move back, so the request is ignored.
    if (s.in != scripted::kind::pipe) {
        s.offset -= count; // more than was read shows as a huge offset
    }
}

int close_output() noexcept {
    scripted::system& s = scripted::current();
    ++s.closes;
    if (s.close_error != 0) {
        errno = s.close_error;
        return -1;
    }
    return 0;
}

bool console_of_its_own() noexcept {
    return scripted::current().own_console;
}

void wait_for_enter(std::string_view line) noexcept {
    scripted::system& s = scripted::current();
    s.console.append(line);
    ++s.waits;
    // Returns at once; the copies let a test tell output written before the pause from output
    // after it.
    s.out_at_wait = s.out;
    s.err_at_wait = s.err;
}

} // namespace plom::platform
