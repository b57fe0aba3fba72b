// The dialogue against every result a system call can give it, on the
// scripted stand-in for the platform calls: short counts, nothing moved,
// interrupted calls, calls that would block, errors and a failing close.
#include "console/dialogue.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "programs/programs.hpp"
#include "scripted_platform.hpp"

namespace {

using scripted::fails;
using scripted::moves;
using steps = std::deque<scripted::step>;

// plomvar, for the longest result.
constexpr plom::program plomvar = plom::program_named("plomvar");
const std::string ten = "n=ultima cifra= 8 nr  div  or mod = 9";

// The message of plomvar for an error `what` with the system's text for `error`.
std::string message(const std::string& what, int error) {
    return "plomvar: " + what + ": " + std::strerror(error) + "\n";
}

class Dialogue : public testing::Test {
protected:
    scripted::system& sys = scripted::current();
    void SetUp() override { sys = {}; }
    int run(std::string input, const std::vector<const char*>& args = {}) {
        sys.input = std::move(input);
        std::vector<const char*> argv{"plomvar"};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(nullptr);
        const int status = plom::run(plomvar, static_cast<int>(argv.size() - 1), argv.data());
        EXPECT_FALSE(sys.runaway) << "the dialogue kept calling";
        return status;
    }
};

TEST_F(Dialogue, WritesEveryByteOnceWhateverEachWriteMoves) {
    const steps scripts[] = {
        {moves(1), moves(1), moves(1), moves(1), moves(1), moves(1), moves(1), moves(1)},
        {moves(1), moves(20), moves(7)},
        {fails(EINTR), moves(1), fails(EINTR), fails(EINTR), moves(3)},
        {fails(EAGAIN), moves(1), fails(EAGAIN), moves(5), fails(EWOULDBLOCK)},
    };
    for (const steps& script : scripts) {
        SetUp();
        sys.writes[1] = script;
        EXPECT_EQ(run("10\n"), 0);
        EXPECT_EQ(sys.out, ten);
        EXPECT_EQ(sys.err, "");
        EXPECT_EQ(sys.closes, 1);
    }
    // The same for a message on standard error.
    for (const steps& script : scripts) {
        SetUp();
        sys.writes[2] = script;
        EXPECT_EQ(run("10x\n"), 1);
        EXPECT_EQ(sys.out, "n=");
        EXPECT_EQ(sys.err, "plomvar: n must be a whole number\n");
    }
}

TEST_F(Dialogue, AWriteThatMovesNothingIsAWriteErrorAndEndsTheRun) {
    const std::string full = message("write error", ENOSPC);
    struct row {
        steps out;
        steps err;
        std::string input;
        std::string out_written;
        std::string err_written;
    };
    const row rows[] = {
        {{moves(0)}, {}, "10\n", "", full},                     // the prompt
        {{moves(1), moves(0)}, {}, "10\n", "n", full},          // the prompt, after a short write
        {{{}, moves(4), moves(0)}, {}, "10\n", "n=ulti", full}, // the result
        {{}, {moves(0)}, "abc\n", "n=", ""},                    // the refusal's message
        {{moves(0)}, {moves(9), moves(0)}, "10\n", "", full.substr(0, 9)}, // both
    };
    for (const row& r : rows) {
        SetUp();
        sys.writes[1] = r.out;
        sys.writes[2] = r.err;
        EXPECT_EQ(run(r.input), 1);
        EXPECT_EQ(sys.out, r.out_written);
        EXPECT_EQ(sys.err, r.err_written);
    }
}

TEST_F(Dialogue, AFailedWriteIsReportedWithTheSystemsMessage) {
    struct row {
        steps out;
        std::deque<int> wait_errors;
        int error;
    };
    const row rows[] = {
        {{fails(EIO)}, {}, EIO},
        {{{}, moves(3), fails(EPIPE)}, {}, EPIPE},
        {{fails(EINTR), fails(EBADF)}, {}, EBADF},
        // Where nothing can wait, as on Windows, the call's own error stands.
        {{fails(EAGAIN)}, {EAGAIN}, EAGAIN},
        {{fails(EAGAIN)}, {EINTR, ENOMEM}, ENOMEM},
    };
    for (const row& r : rows) {
        SetUp();
        sys.writes[1] = r.out;
        sys.wait_errors = r.wait_errors;
        EXPECT_EQ(run("10\n"), 1);
        EXPECT_EQ(sys.err, message("write error", r.error));
        EXPECT_EQ(sys.closes, 0) << "closed after a failed write";
    }
}

TEST_F(Dialogue, TakesTheInputAsTheReadsBringIt) {
    struct row {
        steps reads;
        std::string out;
    };
    const row rows[] = {
        {{moves(1), moves(1), moves(1)}, ten},
        {{fails(EINTR), moves(1), fails(EINTR), moves(2)}, ten},
        {{fails(EAGAIN), moves(1), fails(EWOULDBLOCK), fails(EAGAIN)}, ten},
        {{moves(1), moves(0)}, "n=ultima cifra= 1 nr  div  or mod = 5"}, // "1", then the end
    };
    for (const row& r : rows) {
        SetUp();
        sys.reads = r.reads;
        EXPECT_EQ(run("10\n"), 0);
        EXPECT_EQ(sys.out, r.out);
        EXPECT_EQ(sys.err, "");
    }
}

TEST_F(Dialogue, AFailedReadIsReportedWithTheSystemsMessage) {
    const steps scripts[] = {
        {fails(EIO)},
        {moves(1), fails(EINTR), fails(EIO)},
        {fails(EAGAIN)}, // with the wait below failing as on Windows
    };
    for (const steps& script : scripts) {
        SetUp();
        sys.reads = script;
        sys.wait_errors = {EIO};
        EXPECT_EQ(run("10\n"), 1);
        EXPECT_EQ(sys.out, "n=");
        EXPECT_EQ(sys.err, message("read error", EIO));
        EXPECT_EQ(sys.closes, 1);
    }
}

TEST_F(Dialogue, AFailureAtTheCloseOfStandardOutputIsAWriteError) {
    sys.close_error = ENOSPC;
    EXPECT_EQ(run("10\n"), 1);
    EXPECT_EQ(sys.out, ten);
    EXPECT_EQ(sys.err, message("write error", ENOSPC));
    EXPECT_EQ(sys.closes, 1);

    // After a refusal too: the prompt may be what was lost.
    SetUp();
    sys.close_error = EIO;
    EXPECT_EQ(run("-3\n"), 1);
    EXPECT_EQ(sys.err, "plomvar: n must not be negative\n" + message("write error", EIO));
}

TEST_F(Dialogue, LeavesASeekableInputJustPastTheBytesTheReadingTook) {
    // A file is left past the line of n, a device past the line of an n that
    // has one, else just past the byte that does not fit: a device may never
    // end, and its line with it.
    struct row {
        std::string input;
        std::size_t file;
        std::size_t device;
    };
    const std::string long_line(10000, 'a');
    const std::string longer(200000, 'a'); // past a block of a refused line's drain
    const row rows[] = {
        {"10\nrest\n", 3, 3},
        {"10 \r\n20\n", 5, 5},
        {"10", 2, 2},
        {"12\x1a"
         "34\n",
         3, 3},                                             // Ctrl-Z ends the input
        {std::string(5000, '\n') + "10\nrest", 5003, 5003}, // past the first block
        {"-3\nrest", 3, 3},
        {"99999999999 \nrest", 13, 13},
        {"10abc\r\nrest", 7, 3}, // refused at the a
        {"0x\nrest", 3, 3},      // refused at the line feed, which ends the line
        {"x\x1a"
         "rest",
         2, 1},
        {"", 0, 0},
        {" x" + long_line + "\nrest", 10003, 2},
        {"x" + long_line, 10001, 1},
        {"x" + longer + longer + "\r\nrest", 400003, 1},
        {"x" + longer + "\x1a" + longer + "\nrest", 200002, 1},
        {"x" + longer + longer, 400001, 1},
    };
    for (const row& r : rows) {
        for (const scripted::kind in : {scripted::kind::file, scripted::kind::device}) {
            SetUp();
            sys.in = in;
            (void)run(r.input);
            EXPECT_EQ(sys.offset, in == scripted::kind::file ? r.file : r.device)
                << (in == scripted::kind::file ? "file " : "device ") << '"' << r.input << '"';
        }
    }
}

TEST_F(Dialogue, HelpAndVersionWriteTheirTextAndReadNothing) {
    const std::string manual = std::string_view(PLOM_MANUAL_FILE).empty() ? "man plomvar"
                                                                          : PLOM_MANUAL_FILE
                                   ", in the folder of this program";
    for (const auto& args : {std::vector<const char*>{"--help"}, {"--he"}, {"x", "--h", "-y"}}) {
        SetUp();
        EXPECT_EQ(run("10\n", args), 0);
        EXPECT_TRUE(sys.out.starts_with("Usage: plomvar [--help | --version]\n")) << sys.out;
        EXPECT_NE(sys.out.find(std::string("and writes\n") + std::string(plomvar.about)),
                  std::string::npos)
            << sys.out;
        EXPECT_TRUE(sys.out.ends_with("\nFull documentation: " + manual + "\n")) << sys.out;
        EXPECT_EQ(sys.err, "");
        EXPECT_EQ(sys.offset, 0);
        EXPECT_EQ(sys.closes, 1);
    }

    for (const auto& args : {std::vector<const char*>{"--version"}, {"--vers", "--help"}}) {
        SetUp();
        EXPECT_EQ(run("10\n", args), 0);
        EXPECT_EQ(sys.out, "plomvar (plom) " PLOM_VERSION "\n");
        EXPECT_EQ(sys.offset, 0);
        EXPECT_EQ(sys.closes, 1);
    }
}

TEST_F(Dialogue, AFailedWriteOfHelpOrVersionIsAWriteError) {
    for (const char* option : {"--help", "--version"}) {
        SetUp();
        sys.writes[1] = {moves(5), moves(0)};
        EXPECT_EQ(run("", {option}), 1);
        EXPECT_EQ(sys.err, message("write error", ENOSPC));

        SetUp();
        sys.writes[1] = {fails(EPIPE)};
        EXPECT_EQ(run("", {option}), 1);
        EXPECT_EQ(sys.err, message("write error", EPIPE));

        SetUp();
        sys.close_error = EIO;
        EXPECT_EQ(run("", {option}), 1);
        EXPECT_EQ(sys.err, message("write error", EIO));
    }
}

TEST_F(Dialogue, RefusedArgumentsAreReportedAloneAndNothingIsRead) {
    const std::string try_help = "Try 'plomvar --help' for more information.\n";
    const std::string long_operand(1000, 'x'); // longer than a message's buffer
    struct row {
        std::vector<const char*> args;
        std::string err;
    };
    const row rows[] = {
        {{"--bogus", "--help"}, "plomvar: unrecognized option '--bogus'\n" + try_help},
        {{"5"}, "plomvar: extra operand '5'\n" + try_help},
        {{long_operand.c_str()}, "plomvar: extra operand '" + long_operand + "'\n" + try_help},
    };
    for (const row& r : rows) {
        SetUp();
        sys.in = scripted::kind::file;
        EXPECT_EQ(run("10\n", r.args), 1);
        EXPECT_EQ(sys.out, "");
        EXPECT_EQ(sys.err, r.err);
        EXPECT_EQ(sys.offset, 0);
        EXPECT_EQ(sys.closes, 0) << "nothing was written to standard output";
    }

    // A message cut short by its write is a failure all the same.
    SetUp();
    sys.writes[2] = {moves(9), moves(0)};
    EXPECT_EQ(run("10\n", {"-h"}), 1);
    EXPECT_EQ(sys.err, "plomvar: ");
}

TEST_F(Dialogue, AWindowOfItsOwnWaitsForEnterOnceAllIsWritten) {
    const std::string wait = "Press Enter to close this window.";
    struct row {
        std::string input;
        std::vector<const char*> args;
        std::string console; // the result leaves its line open, a message does not
    };
    const row rows[] = {
        {"10\n", {}, "\r\n" + wait}, {"abc\n", {}, wait},     {"", {"--help"}, wait},
        {"", {"--version"}, wait},   {"", {"--bogus"}, wait},
    };
    for (const row& r : rows) {
        SetUp();
        sys.own_console = true;
        (void)run(r.input, r.args);
        EXPECT_EQ(sys.waits, 1);
        EXPECT_EQ(sys.console, r.console);
        EXPECT_EQ(sys.out_at_wait, sys.out) << "written after the wait";
        EXPECT_EQ(sys.err_at_wait, sys.err) << "written after the wait";
        EXPECT_EQ(sys.out.find("Press Enter"), std::string::npos);

        // A console shared with others, a pipe or a file: no wait.
        SetUp();
        (void)run(r.input, r.args);
        EXPECT_EQ(sys.waits, 0);
    }

    // Standard output holds the result as ever.
    SetUp();
    sys.own_console = true;
    EXPECT_EQ(run("10\n"), 0);
    EXPECT_EQ(sys.out, ten);
}

} // namespace
