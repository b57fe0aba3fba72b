// A scripted stand-in for the platform calls of console/platform.hpp, linked
// into the unit tests in place of a platform file: the dialogue runs against a
// system where the test chooses what each call does.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>

namespace scripted {

// What one read or write does instead of moving all it is asked to.
struct step {
    long most = -1; // moves at most this many bytes; -1: all it is asked to
    int error = 0;  // when not 0: moves nothing and fails with this errno
};

inline step moves(long most) {
    return {.most = most};
}
inline step fails(int error) {
    return {.error = error};
}

// A read or write that fails with EAGAIN leaves its descriptor blocked: every
// later call on it fails with EAGAIN again until wait_ready() was called for
// that descriptor.
// What standard input is: a pipe or a terminal, with no offset; a device with
// an offset, which need not end (/dev/zero); or a regular file.
enum class kind { pipe, device, file };

struct system {
    std::string input;                      // the bytes of standard input
    kind in = kind::pipe;                   // what holds them
    std::deque<step> reads;                 // the next reads; after them, reads do all they can
    std::array<std::deque<step>, 3> writes; // the next writes to descriptors 1 and 2
    std::deque<int> wait_errors;            // the errno of the next waits, 0 for success
    int close_error = 0;                    // when not 0: close_output() fails with it
    bool own_console = false;               // what console_of_its_own() says

    std::size_t offset = 0;  // of standard input: bytes read, less those given back
    std::string out;         // all bytes written to descriptor 1
    std::string err;         // to descriptor 2
    int closes = 0;          // calls of close_output()
    std::string console;     // what wait_for_enter() wrote to the console itself
    int waits = 0;           // calls of wait_for_enter()
    std::string out_at_wait; // `out` and `err` as the last wait began
    std::string err_at_wait;
    bool runaway = false; // the dialogue went on calling far past any need;
                          // every call then fails with EIO, so that it ends
    int calls = 0;
    bool blocked[3] = {};
};

// The system the platform calls act on. Each test starts with a fresh one.
system& current();

} // namespace scripted
