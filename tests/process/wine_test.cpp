// The Windows programs under Wine, driven from this machine through the calls
// Wine gives them: the console wait at a pseudo-terminal, where Wine gives a
// program a console of its own, and a pipe that never ends after a refusal.
// The scripted stand-in of the unit tests says only what the dialogue does
// with the answers of console_of_its_own() and wait_for_enter(); here the
// real calls give them.
//
// The wait is the same code in every program, so plomit alone is run. Each
// run is killed after a time-out; that a program waits is seen as its not
// ending for a while after the question, which a program that does not wait
// ends in far less than (a slow machine can only hide such a fault, never
// fail a program that waits).
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "process.hpp"

namespace {

// The words that run a Windows program: Wine in the build's prefix.
const std::vector<std::string> wine{PLOM_WINE_RUN};
const std::string plomit = PLOM_BIN_DIR "/plomit.exe";
constexpr std::string_view question = "Press Enter to close this window.";

std::vector<std::string> under_wine(std::vector<std::string> words) {
    words.insert(words.begin(), wine.begin(), wine.end());
    return words;
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Where a standard stream of the program is.
enum class end { terminal, file, pipe };

struct setup {
    std::vector<std::string> command; // run under Wine
    end in = end::terminal;
    end out = end::terminal;
    std::string input{}; // what standard input holds when a file or a pipe
};

using clock_type = std::chrono::steady_clock;

// A program run with its standard error, and the streams `setup` puts there,
// on a pseudo-terminal of its own that is its controlling terminal. Killed,
// with all it started on the terminal, when it has not ended by the end of
// the test.
class terminal_run {
public:
    explicit terminal_run(const setup& s) {
        std::signal(SIGPIPE, SIG_IGN);
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            fail("pseudo-terminal");
        }
        const winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
        ::ioctl(master_, TIOCSWINSZ, &size);
        const std::string slave_name = ::ptsname(master_);
        int in_pipe[2] = {-1, -1};
        int out_pipe[2] = {-1, -1};
        if ((s.in == end::pipe && ::pipe2(in_pipe, O_CLOEXEC) != 0) ||
            (s.out == end::pipe && ::pipe2(out_pipe, O_CLOEXEC) != 0)) {
            fail("pipe");
        }
        const int in_file = s.in == end::file ? test::temporary_file(s.input) : -1;
        out_file_ = s.out == end::file ? test::temporary_file("") : -1;
        const std::vector<std::string> words = under_wine(s.command);
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (const std::string& word : words) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) {
            fail("fork");
        }
        if (pid_ == 0) {
            ::setsid();
            const int slave = ::open(slave_name.c_str(), O_RDWR); // the controlling terminal
            ::dup2(s.in == end::file ? in_file : s.in == end::pipe ? in_pipe[0] : slave, 0);
            ::dup2(s.out == end::file ? out_file_ : s.out == end::pipe ? out_pipe[1] : slave, 1);
            ::dup2(slave, 2);
            ::execvp(argv[0], argv.data());
            std::_Exit(127);
        }
        if (in_file >= 0) {
            ::close(in_file);
        }
        if (s.in == end::pipe) {
            ::close(in_pipe[0]);
            if (::write(in_pipe[1], s.input.data(), s.input.size()) < 0) {
                fail("write to the pipe");
            }
            ::close(in_pipe[1]);
        }
        if (s.out == end::pipe) {
            ::close(out_pipe[1]);
            out_pipe_ = out_pipe[0];
        }
    }

    terminal_run(const terminal_run&) = delete;
    terminal_run& operator=(const terminal_run&) = delete;

    ~terminal_run() {
        if (!ended_) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {master_, out_pipe_, out_file_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    // Takes what the terminal shows and the standard output pipe gets until
    // `done` holds, the program has ended or `seconds` have passed; returns
    // whether `done` held.
    bool until(const std::function<bool()>& done, double seconds) {
        const auto deadline = clock_type::now() + std::chrono::duration_cast<clock_type::duration>(
                                                      std::chrono::duration<double>(seconds));
        for (;;) {
            if (done()) {
                return true;
            }
            if (ended_ || clock_type::now() > deadline) {
                return false;
            }
            pollfd fds[2] = {{master_, POLLIN, 0}, {out_pipe_, POLLIN, 0}};
            if (::poll(fds, 2, 10) < 0 && errno != EINTR) {
                fail("poll");
            }
            take(fds[0], screen);
            if (!take(fds[1], out_) && fds[1].fd < 0 && out_pipe_ >= 0) {
                ::close(out_pipe_); // its end
                out_pipe_ = -1;
            }
            int raw = 0;
            if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
                ended_ = true;
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                // What the terminal still holds.
                pollfd last{master_, POLLIN, 0};
                while (::poll(&last, 1, 100) > 0 && take(last, screen)) {
                }
            }
        }
    }
    bool ended(double seconds) {
        return until([this] { return ended_; }, seconds);
    }
    bool shown(std::string_view text, double seconds) {
        return until([this, text] { return screen.find(text) != std::string::npos; }, seconds);
    }
    // Whether the console has taken over the terminal: the terminal no longer
    // edits lines, so that a carriage return typed reaches the console as it
    // is and Enter is Enter.
    bool console_ready() const {
        termios t{};
        return ::tcgetattr(master_, &t) == 0 && (t.c_lflag & ICANON) == 0;
    }
    // Types `keys` once the prompt has shown and the console has taken the
    // terminal; false when they do not within `seconds`.
    bool type_at_prompt(std::string_view keys, double seconds) {
        if (!until([this] { return screen.find("n=") != std::string::npos && console_ready(); },
                   seconds)) {
            return false;
        }
        type(keys);
        return true;
    }
    void type(std::string_view keys) const {
        if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            fail("write to the terminal");
        }
    }
    int status() const { return status_; }
    // All of standard output when it is a pipe or a file; for a file, once
    // the program has ended.
    std::string out() const {
        if (out_file_ < 0) {
            return out_;
        }
        ::lseek(out_file_, 0, SEEK_SET);
        return test::rest_of(out_file_);
    }

    std::string screen; // all the terminal showed

private:
    // Reads once from `p` into `to` when it has something; false at its end.
    static bool take(pollfd& p, std::string& to) {
        if (p.fd < 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            return false;
        }
        char buf[4096];
        const ssize_t got = ::read(p.fd, buf, sizeof buf);
        if (got <= 0) {
            p.fd = -1;
            return false;
        }
        to.append(buf, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    int out_pipe_ = -1;
    int out_file_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
    std::string out_;
};

// Long enough for Wine to start a program on a loaded machine.
constexpr double start_seconds = 60;
// How long a program that waits is seen waiting; one that does not ends in a
// fraction of it.
constexpr double waiting_seconds = 2;

TEST(ConsoleOfItsOwn, AsksForEnterAfterTheAnswerAndEndsOnlyThen) {
    terminal_run run({.command = {plomit}});
    ASSERT_TRUE(run.type_at_prompt("12\r", start_seconds)) << run.screen;
    ASSERT_TRUE(run.shown(question, start_seconds)) << run.screen;
    EXPECT_LT(run.screen.find("ultima cifra= 6"), run.screen.find(question)) << run.screen;
    EXPECT_FALSE(run.ended(waiting_seconds)) << "ended without Enter: " << run.screen;
    run.type("\r");
    ASSERT_TRUE(run.ended(start_seconds)) << run.screen;
    EXPECT_EQ(run.status(), 0);
}

TEST(ConsoleOfItsOwn, AnEnterTypedBeforeTheQuestionDoesNotCount) {
    terminal_run run({.command = {plomit}});
    ASSERT_TRUE(run.type_at_prompt("12\r\r", start_seconds)) << run.screen;
    ASSERT_TRUE(run.shown(question, start_seconds)) << run.screen;
    EXPECT_FALSE(run.ended(waiting_seconds)) << "ended on the Enter typed ahead: " << run.screen;
    run.type("\r");
    ASSERT_TRUE(run.ended(start_seconds)) << run.screen;
    EXPECT_EQ(run.status(), 0);
}

// Ends of its own accord, without the question.
void expect_no_question(terminal_run& run) {
    const bool asked =
        run.until([&run] { return run.screen.find(question) != std::string::npos; }, start_seconds);
    EXPECT_FALSE(asked) << run.screen;
    EXPECT_TRUE(run.ended(0)) << "still running: " << run.screen;
}

TEST(AsksNothing, InAConsoleSharedWithACommandPrompt) {
    // The command prompt of Wine, which stays in the console after the
    // program: the program's file by its Windows name.
    std::string windows_name = "Z:" + plomit;
    for (char& c : windows_name) {
        c = c == '/' ? '\\' : c;
    }
    terminal_run run({.command = {"cmd", "/c", windows_name}});
    ASSERT_TRUE(run.type_at_prompt("12\r", start_seconds)) << run.screen;
    expect_no_question(run);
    EXPECT_NE(run.screen.find("ultima cifra= 6"), std::string::npos) << run.screen;
    EXPECT_EQ(run.status(), 0);
}

TEST(AsksNothing, WithAStandardStreamOffTheConsole) {
    // The console is the program's own, but one of its streams is not on it.
    // Standard output elsewhere: --version, which reads nothing, so that
    // nothing needs to be typed; the question would come all the same.
    struct row {
        const char* name;
        setup s;
        const char* out;
    };
    const row rows[] = {
        {"input from a file", {.command = {plomit}, .in = end::file, .input = "12\n"}, ""},
        {"input from a pipe", {.command = {plomit}, .in = end::pipe, .input = "12\n"}, ""},
        {"output to a file",
         {.command = {plomit, "--version"}, .out = end::file},
         "plomit (plom) " PLOM_VERSION "\n"},
        {"output to a pipe",
         {.command = {plomit, "--version"}, .out = end::pipe},
         "plomit (plom) " PLOM_VERSION "\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        terminal_run run(r.s);
        expect_no_question(run);
        EXPECT_EQ(run.status(), 0);
        if (r.s.out == end::terminal) {
            EXPECT_NE(run.screen.find("ultima cifra= 6"), std::string::npos) << run.screen;
        } else {
            EXPECT_EQ(run.out(), r.out);
        }
    }
}

TEST(Pipe, ARefusedLineOfAPipeThatNeverEndsIsReadNoFurtherThanItsBadByte) {
    // A GiB without a line break, of which the program takes a block; read
    // to its end as a file's refused line is, it would take it all.
    const test::outcome o = test::run({.command = under_wine({plomit}),
                                       .filler = "x" + std::string(4095, 'y'),
                                       .filler_times = std::size_t{1} << 18,
                                       .seconds = 60});
    EXPECT_EQ(o.err, "plomit: n must be a whole number\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_LT(o.written, std::size_t{1} << 20);
}

} // namespace
