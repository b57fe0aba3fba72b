// Runs a program as a child process with its standard streams redirected, for
// end-to-end tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace test {

enum class stream { pipe, closed, dev_null, dev_full, file };

struct launch {
    std::vector<std::string> command{}; // the program and its arguments
    std::string input{};                // written to standard input when it is a pipe
    std::string filler{};               // written `filler_times` times before `input`,
    std::size_t filler_times = 0;       // so that a long input is never held whole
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
};

struct outcome {
    std::string out;   // all of standard output, when a pipe
    std::string err;   // all of standard error
    int status = -1;   // exit status, or 128 + signal
    long peak_kib = 0; // peak resident memory of the child; an upper
                       // bound, it includes the test's own at fork time
    bool prompt_before_input = false;
};

// Runs `l` to its end. Input the child does not read is dropped.
outcome run(const launch& l);

// A temporary file that holds `bytes`, open for reading and writing at offset
// 0, for stream::file; it is removed when closed.
int temporary_file(const std::string& bytes);

// The bytes of the open file `fd` from its offset to its end.
std::string rest_of(int fd);

// Runs `command` on a pseudo-terminal, types `typed` once the prompt has shown and
// returns everything the terminal displayed.
std::string run_on_terminal(const std::vector<std::string>& command, const std::string& typed);

// The bytes of `s` with \n, \r, \t, \0 and any other control byte
// escaped, for messages about inputs and outputs.
std::string escaped(const std::string& s);

} // namespace test
