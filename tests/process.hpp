// Runs a program as a child process with its standard streams redirected, for
// end-to-end tests.
#pragma once

#include <cstddef>
#include <string>

namespace test {

enum class stream { pipe, closed, dev_null, dev_full };

struct launch {
    std::string path{};
    std::string input{};          // written to standard input when it is a pipe
    std::string filler{};         // written `filler_times` times before `input`,
    std::size_t filler_times = 0; // so that a long input is never held whole
    stream in = stream::pipe;
    stream out = stream::pipe;
    bool wait_for_prompt = false; // write no input before "n=" has arrived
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

// Runs `path` on a pseudo-terminal, types `typed` once the prompt has shown and
// returns everything the terminal displayed.
std::string run_on_terminal(const std::string& path, const std::string& typed);

// The directory with the built programs.
std::string program_path(const std::string& name);

} // namespace test
