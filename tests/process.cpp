/*
 * Starts a program with chosen standard streams, drives it and gathers what it wrote and how it
 * ended. run() forks, the child wires its streams and executes the command, and the parent serves
 * both outputs and the input from one poll() loop until all are closed, then reaps the child.
 * run_on_terminal() has a simpler loop over a single pseudo-terminal. A descriptor from
 * temporary_file() can go into run() as standard input and then to rest_of(), since parent and
 * child share its offset.
 */
#include "process.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

// The reason comes from errno, so call this directly after the failing call, before another can
// change it.
[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// In the child: put `s` on `fd`, or a pipe end for stream::pipe.
void redirect(int fd, stream s, int pipe_end) {
    int from = pipe_end;
    switch (s) {
    case stream::pipe:
        break;
    case stream::closed:
        ::close(fd);
        return;
    case stream::dev_null:
        from = ::open("/dev/null", O_RDWR);
        break;
    case stream::dev_full:
        from = ::open("/dev/full", O_RDWR);
        break;
    // For standard input, run() passes the file's own descriptor as `pipe_end`; standard output
    // given this value stays on its pipe.
    case stream::file:
        break;
    }
    ::dup2(from, fd);
}

// In the child: makes `fd` non-blocking.
void set_nonblocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

bool ends_with(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for an `s` shorter
    // than `tail`.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Follows the shell's convention: exit(3) gives 3, and death by SIGKILL, signal 9, gives 137.
int status_of(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// In the child: replaces it with `command`, or ends it with status 127.
[[noreturn]] void exec(const std::vector<std::string>& command) {
    // The pointers borrow the strings of `command`, which outlive the call; execvp() needs the
    // null pointer at the end.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    // Unlike exit(), this neither runs the parent's exit handlers nor flushes stdio buffers copied
    // by fork().
    std::_Exit(127);
}

// Bytes written to the pipe `fd` that its reader has not taken yet.
int unread(int fd) {
    int pending = 0;
    // A failed query counts as nothing pending, so bytewise input goes on instead of waiting for
    // good.
    return ::ioctl(fd, FIONREAD, &pending) == 0 ? pending : 0;
}

} // namespace

std::string escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        default:
            // The casts matter where char is signed: byte 0xe9 would be negative there, and would
            // print with more than two digits.
            if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
    }
    return out;
}

outcome run(const launch& l) {
    // Writing to a child that has stopped reading must fail with EPIPE, not kill the test. The
    // setting stays in force for the whole process, and the child inherits it through exec.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    int err[2];
    // Without O_CLOEXEC the child would keep a write end of its own input pipe and never see end
    // of input. The copies dup2() makes lack the flag, so they survive exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        redirect(STDIN_FILENO, l.in, l.in == stream::file ? l.file : in[0]);
        redirect(STDOUT_FILENO, l.out, out[1]);
        ::dup2(err[1], STDERR_FILENO);
        if (l.nonblocking) {
            set_nonblocking(STDIN_FILENO);
            set_nonblocking(STDOUT_FILENO);
        }
        exec(l.command);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);

    outcome o;
    int to_child = in[1];
    if (l.in != stream::pipe) {
        ::close(to_child);
        to_child = -1;
    }
    std::size_t written = 0; // bytes of the whole input, filler included
    // With filler "ab" three times and input "7\n", total is 8 and filler_total 6.
    const std::size_t total = l.filler.size() * l.filler_times + l.input.size();
    const std::size_t filler_total = total - l.input.size();
    // Closing standard output after the prompt needs the input held back
    // until then, or the child could answer first.
    bool prompted = !l.wait_for_prompt && !l.close_after_prompt;
    int open_outputs = 2;
    // Slots are standard output, standard error and the input pipe. poll() skips a negative
    // descriptor and clears its revents, so -1 switches a slot off.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {-1, POLLOUT, 0}};
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::seconds(60);
    int raw = 0;
    rusage usage{};
    bool reaped = false;
    while (open_outputs > 0 || to_child >= 0) {
        // A child that has closed its outputs may have ended without the
        // prompt the input waits for: then the run is over.
        if (open_outputs == 0) {
            const pid_t done = ::wait4(pid, &raw, WNOHANG, &usage);
            if (done < 0) {
                fail("wait4");
            }
            if (done == pid) {
                // The child can be waited for only once; the wait4() after the loop must then be
                // skipped.
                reaped = true;
                ::close(to_child);
                break;
            }
        }
        // One byte at a time: the next only when the child has taken the last.
        const bool bytewise_wait = l.bytewise && to_child >= 0 && unread(to_child) > 0;
        // A pipe whose reader has gone still reports that while it waits.
        fds[2].fd = prompted ? to_child : -1;
        fds[2].events = bytewise_wait ? 0 : POLLOUT;
        // Neither the child's exit nor its taking of a byte wakes poll(), so those cases look
        // again every 2 ms. Otherwise 1000 ms only bounds how late the deadline is noticed.
        const int ready = ::poll(fds, 3, l.bytewise || open_outputs == 0 ? 2 : 1000);
        if (ready < 0 || clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            throw std::runtime_error("child timed out or poll failed");
        }
        for (int k = 0; k < 2; ++k) {
            // A hang-up can come with data still in the pipe, so it leads to a read too; only a
            // read of 0 or an error closes the slot.
            if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            char buf[65536];
            const ssize_t got = ::read(fds[k].fd, buf, sizeof buf);
            if (got <= 0) {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open_outputs;
                continue;
            }
            std::string& dest = k == 0 ? o.out : o.err;
            dest.append(buf, static_cast<std::size_t>(got));
            // Tests all output so far, so a prompt split over two reads still counts, but it must
            // be the last thing that arrived.
            if (!prompted && k == 0 && ends_with(o.out, "n=")) {
                prompted = true;
                // Reached only when the input was held back; otherwise `prompted` starts true and
                // the field stays false.
                o.prompt_before_input = written == 0;
            }
            if (k == 0 && l.close_after_prompt && ends_with(o.out, "n=")) {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open_outputs;
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            // A chunk never runs past one copy of the filler. With "ab" three times and 3 bytes
            // written, 3 % 2 = 1 gives "b", and the next chunk is "ab" again. An empty filler
            // makes filler_total 0, so the modulo is not reached.
            std::string_view chunk =
                written < filler_total
                    ? std::string_view(l.filler).substr(written % l.filler.size())
                    : std::string_view(l.input).substr(written - filler_total);
            chunk = chunk.substr(0, l.bytewise ? 1 : 65536);
            // With no input at all, put is 0 and the pipe is closed below, which gives the child
            // end of input at once.
            const ssize_t put = chunk.empty() ? 0 : ::write(to_child, chunk.data(), chunk.size());
            if (put > 0) {
                written += static_cast<std::size_t>(put);
            }
            if (put <= 0 || written == total) {
                ::close(to_child); // done, or the child stopped reading
                to_child = -1;
            }
        }
    }
    if (!reaped && ::wait4(pid, &raw, 0, &usage) != pid) {
        fail("wait4");
    }
    o.status = status_of(raw);
    // Linux reports ru_maxrss in KiB.
    o.peak_kib = usage.ru_maxrss;
    return o;
}

int temporary_file(const std::string& bytes) {
    // mkstemp() writes the chosen name into this array, so it cannot be a pointer to a literal.
    char name[] = "/tmp/plom-test-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        fail("mkstemp");
    }
    ::unlink(name);
    // Writing leaves the offset at the end; without the seek back the child would read nothing.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
        fail("temporary file");
    }
    return fd;
}

// Moves the offset to the end and leaves `fd` open for the caller to close.
std::string rest_of(int fd) {
    std::string rest;
    char buf[4096];
    for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) != 0;) {
        if (got < 0) {
            fail("read");
        }
        rest.append(buf, static_cast<std::size_t>(got));
    }
    return rest;
}

std::string run_on_terminal(const std::vector<std::string>& command, const std::string& typed) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        fail("pseudo-terminal");
    }
    // Copied because ptsname() returns a static buffer.
    const std::string slave_name = ::ptsname(master);
    const pid_t pid = ::fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        ::setsid();
        // After setsid() the child has no controlling terminal; on Linux, opening the slave
        // without O_NOCTTY makes it that.
        const int slave = ::open(slave_name.c_str(), O_RDWR);
        ::dup2(slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        exec(command);
    }
    std::string screen;
    bool typed_yet = false;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        // The 20 seconds limit each silence, not the whole run.
        if (::poll(&p, 1, 20000) <= 0) {
            ::kill(pid, SIGKILL);
            throw std::runtime_error("terminal timed out");
        }
        char buf[4096];
        const ssize_t got = ::read(master, buf, sizeof buf);
        if (got <= 0) {
            break; // EIO once the child has closed the terminal
        }
        screen.append(buf, static_cast<std::size_t>(got));
        // `typed_yet` keeps a later "n=" on the screen, echoed input included, from being answered
        // again.
        if (!typed_yet && ends_with(screen, "n=")) {
            typed_yet = true;
            if (::write(master, typed.data(), typed.size()) < 0) {
                fail("write to terminal");
            }
        }
    }
    ::close(master);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return screen;
}

} // namespace test
