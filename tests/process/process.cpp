// Files past 4 GiB and time stamps past 2038 on every build, 32-bit ones too.
// NOLINTBEGIN(bugprone-reserved-identifier): the C library's own switches
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64
// NOLINTEND(bugprone-reserved-identifier)

#include "process.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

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
    case stream::dev_zero:
        from = ::open("/dev/zero", O_RDWR);
        break;
    case stream::dev_full:
        from = ::open("/dev/full", O_RDWR);
        break;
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
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int status_of(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// In the child: replaces it with `command`, or ends it with status 127.
[[noreturn]] void exec(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    std::_Exit(127);
}

// Fills the pipe whose write end is `fd` with NUL bytes until it takes no
// more, not even one byte; returns how many it took.
std::size_t fill(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    static const char zeros[65536] = {};
    std::size_t filled = 0;
    for (std::size_t chunk = sizeof zeros; chunk > 0; chunk /= 2) {
        for (ssize_t put = 0; (put = ::write(fd, zeros, chunk)) > 0;) {
            filled += static_cast<std::size_t>(put);
        }
    }
    ::fcntl(fd, F_SETFL, flags);
    return filled;
}

// The state of the process `pid` as the kernel shows it: R running, S asleep
// until an event, D waiting for a device, Z ended; X when it cannot be read.
char state_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t after_name = line.rfind(") ");
    return after_name == std::string::npos ? 'X' : line[after_name + 2];
}

// Bytes written to the pipe `fd` that its reader has not taken yet.
int unread(int fd) {
    int pending = 0;
    return ::ioctl(fd, FIONREAD, &pending) == 0 ? pending : 0;
}

} // namespace

outcome run(const launch& l) {
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    int err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    const std::size_t filled = l.full_output ? fill(out[1]) : 0;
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
        if (l.sigpipe_kills) {
            std::signal(SIGPIPE, SIG_DFL);
        }
        for (const std::string& variable : l.environment) {
            ::putenv(const_cast<char*>(variable.c_str()));
        }
        exec(l.command);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);

    using clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;
    const auto start = clock::now();
    const auto deadline = start + std::chrono::seconds(l.seconds);
    outcome o;
    int to_child = in[1];
    if (l.in != stream::pipe) {
        ::close(to_child);
        to_child = -1;
    }
    std::size_t written = 0; // bytes of the whole input, filler included
    const std::size_t total = l.filler.size() * l.filler_times + l.input.size();
    const std::size_t filler_total = total - l.input.size();
    // Closing standard output after the prompt needs the input held back
    // until then, or the child could answer first.
    bool prompted = !l.wait_for_prompt && !l.close_after_prompt && l.input_delay_ms == 0;
    auto write_from = start; // once prompted
    bool holding = false;    // the input is written, its pipe held open
    auto held_until = start;
    // A full standard output is read once the child has slept this long.
    bool draining = !l.full_output;
    const auto awake = clock::time_point::max();
    auto asleep_since = awake;
    int open_outputs = 2;
    pollfd fds[3] = {{draining ? out[0] : -1, POLLIN, 0}, {err[0], POLLIN, 0}, {-1, POLLOUT, 0}};
    int raw = 0;
    rusage usage{};
    bool reaped = false;
    while (open_outputs > 0 || to_child >= 0) {
        const auto now = clock::now();
        if (now > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            throw std::runtime_error("child still running after " + std::to_string(l.seconds) +
                                     " s");
        }
        // A child that has closed its outputs may have ended without the
        // prompt the input waits for: then the run is over.
        if (open_outputs == 0) {
            const pid_t done = ::wait4(pid, &raw, WNOHANG, &usage);
            if (done < 0) {
                fail("wait4");
            }
            if (done == pid) {
                reaped = true;
                o.ended_with_input_open = holding;
                ::close(to_child);
                break;
            }
        }
        if (holding && now > held_until) {
            ::close(to_child);
            to_child = -1;
            holding = false;
        }
        if (!draining) {
            const char state = state_of(pid);
            if (state != 'S') {
                asleep_since = awake;
            } else if (asleep_since == awake) {
                asleep_since = now;
            }
            draining = (asleep_since != awake && now - asleep_since > milliseconds(50)) ||
                       (state != 'R' && state != 'S' && state != 'D') ||
                       now - start > std::chrono::seconds(10);
            fds[0].fd = draining ? out[0] : -1;
        }
        // One byte at a time: the next only when the child has taken the last.
        const bool bytewise_wait = l.bytewise && to_child >= 0 && unread(to_child) > 0;
        // A pipe whose reader has gone still reports that while it waits.
        fds[2].fd = prompted && now >= write_from && !holding ? to_child : -1;
        fds[2].events = bytewise_wait ? 0 : POLLOUT;
        const bool watching = holding || !draining || (prompted && now < write_from);
        const int timeout = watching ? 10 : l.bytewise || open_outputs == 0 ? 2 : 1000;
        if (::poll(fds, 3, timeout) < 0) {
            fail("poll");
        }
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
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
            if (!prompted && k == 0 && ends_with(o.out, "n=")) {
                prompted = true;
                o.prompt_before_input = written == 0;
                write_from = clock::now() + milliseconds(l.input_delay_ms);
            }
            if (k == 0 && l.close_after_prompt && ends_with(o.out, "n=")) {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open_outputs;
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            std::string_view chunk =
                written < filler_total
                    ? std::string_view(l.filler).substr(written % l.filler.size())
                    : std::string_view(l.input).substr(written - filler_total);
            chunk = chunk.substr(0, l.bytewise ? 1 : 65536);
            const ssize_t put = chunk.empty() ? 0 : ::write(to_child, chunk.data(), chunk.size());
            if (put > 0) {
                written += static_cast<std::size_t>(put);
            }
            if (put < 0 || (written == total && l.hold_input_ms == 0)) {
                ::close(to_child); // done, or the child stopped reading
                to_child = -1;
            } else if (written == total) {
                holding = true;
                held_until = clock::now() + milliseconds(l.hold_input_ms);
            }
        }
    }
    if (!reaped && ::wait4(pid, &raw, 0, &usage) != pid) {
        fail("wait4");
    }
    if (o.out.size() < filled || o.out.find_first_not_of('\0') < filled) {
        throw std::runtime_error("the filler of standard output did not come back whole");
    }
    o.out.erase(0, filled);
    o.status = status_of(raw);
    o.peak_kib = usage.ru_maxrss;
    o.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    o.sleeps = usage.ru_nvcsw;
    o.written = written;
    return o;
}

int temporary_file(const std::string& bytes, std::int64_t at) {
    char name[] = "/tmp/plom-test-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) {
        fail("mkstemp");
    }
    ::unlink(name);
    if (::pwrite(fd, bytes.data(), bytes.size(), at) != static_cast<ssize_t>(bytes.size()) ||
        ::lseek(fd, at, SEEK_SET) != at) {
        fail("temporary file");
    }
    return fd;
}

void set_times(int fd, std::int64_t seconds) {
    const timespec t{.tv_sec = seconds, .tv_nsec = 0};
    const timespec times[2] = {t, t};
    if (::futimens(fd, times) != 0) {
        fail("futimens");
    }
}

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
    const std::string slave_name = ::ptsname(master);
    const pid_t pid = ::fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        ::setsid();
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
