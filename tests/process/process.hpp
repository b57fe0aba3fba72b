// Runs a program as a child process with its standard streams redirected, for
// end-to-end tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

enum class stream { pipe, closed, dev_null, dev_zero, dev_full, file };

struct launch {
    std::vector<std::string> command{};     // the program and its arguments
    std::vector<std::string> environment{}; // NAME=VALUE each, set in the child
    std::string input{};                    // written to standard input when it is a pipe
    std::string filler{};                   // written `filler_times` times before `input`,
    std::size_t filler_times = 0;           // so that a long input is never held whole
    stream in = stream::pipe;
    stream out = stream::pipe;
    int file = -1;                   // standard input for stream::file: an open
                                     // descriptor, whose offset the child moves
    bool nonblocking = false;        // the pipes of standard input and output
                                     // as the child gets them are non-blocking
    bool wait_for_prompt = false;    // write no input before "n=" has arrived
    bool bytewise = false;           // write the input one byte at a time, each
                                     // once the child has read the one before
    bool close_after_prompt = false; // stop reading standard output, and
                                     // close it, once "n=" has arrived;
                                     // implies wait_for_prompt
    int input_delay_ms = 0;          // write no input before this long after
                                     // the prompt; implies wait_for_prompt
    int hold_input_ms = 0;           // keep the input pipe open after the
                                     // input for up to this long, until the
                                     // child has closed its outputs
    bool full_output = false;        // standard output a pipe that is full
                                     // when the child starts; read only once
                                     // the child has been asleep a while
    bool sigpipe_kills = false;      // the child starts with SIGPIPE's
                                     // default action, as a shell starts it;
                                     // else ignored, as this process has it
    int seconds = 60;                // the child is killed after this long,
                                     // and the run fails
};

struct outcome {
    std::string out;         // all of standard output, when a pipe
    std::string err;         // all of standard error
    int status = -1;         // exit status, or 128 + signal
    long peak_kib = 0;       // peak resident memory of the child; an upper
                             // bound, it includes the test's own at fork time
    double cpu_seconds = 0;  // processor time of the child, user and system
    long sleeps = 0;         // times the child gave up the processor to wait
    std::size_t written = 0; // bytes of the input written, filler included
    bool prompt_before_input = false;
    bool ended_with_input_open = false; // with hold_input_ms
};

// Runs `l` to its end. Input the child does not read is dropped.
outcome run(const launch& l);

// A temporary file that holds `bytes` from offset `at` on, after a hole of
// `at` bytes, open for reading and writing at offset `at`, for stream::file;
// it is removed when closed.
int temporary_file(const std::string& bytes, std::int64_t at = 0);

// Sets the time stamps of the open file `fd` to `seconds` since 1970.
void set_times(int fd, std::int64_t seconds);

// The bytes of the open file `fd` from its offset to its end.
std::string rest_of(int fd);

// Runs `command` on a pseudo-terminal, types `typed` once the prompt has shown and
// returns everything the terminal displayed.
std::string run_on_terminal(const std::vector<std::string>& command, const std::string& typed);

} // namespace test
