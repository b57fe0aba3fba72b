// The built programs run as processes, in the ways only a POSIX system offers:
// a pseudo-terminal, a prompt awaited on a pipe, non-blocking pipes that are
// empty, held open or full, a reader that goes, the processor time of a wait,
// one file read by several processes, a directory, devices and streams that
// never end, long streams, peak memory, and calls of the C library made to
// fail.
// The cases that hold on every platform are in tests/cases/cases.txt.
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "process.hpp"
#include "programs/programs.hpp"

namespace {

// The words that run a program of the build's before its path; none when the
// build has no emulator.
const std::vector<std::string> emulator{PLOM_EMULATOR};

#ifdef PLOM_SANITIZED
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// The programs' names, from their table.
std::vector<std::string> names() {
    std::vector<std::string> all;
    all.reserve(plom::programs.size());
    for (const plom::program& p : plom::programs) {
        all.emplace_back(p.name);
    }
    return all;
}

class Program : public testing::TestWithParam<std::string> {
protected:
    std::vector<std::string> command() const {
        std::vector<std::string> words = emulator;
        words.push_back(PLOM_BIN_DIR "/" + GetParam() + PLOM_SUFFIX);
        return words;
    }
    test::outcome run(std::string input) const {
        return test::run({.command = command(), .input = std::move(input)});
    }
    // The result the program writes for `n`, its tally included; the table
    // of cases holds every digit and tally to the byte.
    std::string result(std::int32_t n) const {
        for (const plom::program& p : plom::programs) {
            if (p.name == GetParam()) {
                const plom::state s = plom::compute(n, p.rule);
                std::string text = "n=ultima cifra= " + std::to_string(s.v);
                if (!p.label.empty()) {
                    text += std::string(p.label) + std::to_string(s.count);
                }
                return text;
            }
        }
        return "no program " + GetParam();
    }
    std::string refusal(const std::string& message) const {
        return GetParam() + ": " + message + "\n";
    }
};

INSTANTIATE_TEST_SUITE_P(All, Program, testing::ValuesIn(names()),
                         [](const auto& info) { return info.param; });

TEST_P(Program, ThePromptArrivesOnAPipeBeforeAnyInput) {
    const test::outcome o =
        test::run({.command = command(), .input = "12\n", .wait_for_prompt = true});
    EXPECT_TRUE(o.prompt_before_input);
    EXPECT_EQ(o.out, result(12));
    EXPECT_EQ(o.status, 0);
}

TEST_P(Program, AnswersOnATerminal) {
    // The terminal echoes the typed line, and shows the line break as CR LF.
    const std::string screen = test::run_on_terminal(command(), "625\n");
    EXPECT_EQ(screen, "n=625\r\n" + result(625).substr(2));
}

TEST_P(Program, TakesItsArgumentsTheSameWhateverPOSIXLY_CORRECTSays) {
    // With it set, glibc's getopt_long would stop at the operand.
    std::vector<std::string> words{"env", "POSIXLY_CORRECT=1"};
    for (const std::string& word : command()) {
        words.push_back(word);
    }
    words.insert(words.end(), {"x", "--version"});
    const test::outcome o = test::run({.command = words, .input = "10\n"});
    EXPECT_EQ(o.out, GetParam() + " (plom) " PLOM_VERSION "\n");
    EXPECT_EQ(o.status, 0);
}

TEST_P(Program, RandomBytesAreRefused) {
    std::mt19937 random(12345);
    std::string bytes(1 << 20, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    bytes[0] = 'x'; // not white space, not a digit: the reading cannot succeed
    const test::outcome o = run(bytes);
    EXPECT_EQ(o.out, "n=");
    EXPECT_EQ(o.err, refusal("n must be a whole number"));
    EXPECT_EQ(o.status, 1);
}

TEST_P(Program, StreamsA100MiBLeadOfWhiteSpace) {
    // 100 MiB in lines of 1000 bytes, written as the program reads them.
    const test::outcome o = test::run({.command = command(),
                                       .input = "10\n",
                                       .filler = std::string(999, ' ') + "\n",
                                       .filler_times = (100 << 20) / 1000});
    EXPECT_EQ(o.out, result(10));
    EXPECT_EQ(o.status, 0);
    // The peak is the program's own only when it runs by itself: the
    // sanitizers' shadow memory alone is larger, and so is an emulator.
    if (!sanitized && emulator.empty()) {
        EXPECT_LT(o.peak_kib, 8 * 1024);
    }
}

TEST_P(Program, RefusesSixteenMiBOfDigitsAsTooLarge) {
    const test::outcome o = test::run({.command = command(),
                                       .input = "\n",
                                       .filler = std::string(4096, '7'),
                                       .filler_times = 4096});
    EXPECT_EQ(o.out, "n=");
    EXPECT_EQ(o.err, refusal("n must be at most 2147483647"));
    EXPECT_EQ(o.status, 1);
}

TEST_P(Program, WaitsForInputOnANonBlockingPipe) {
    // The input comes once the prompt has arrived: the first read finds none.
    const test::outcome o = test::run(
        {.command = command(), .input = "12\n", .nonblocking = true, .wait_for_prompt = true});
    EXPECT_EQ(o.out, result(12));
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, 0);
}

TEST_P(Program, AnswersANonBlockingPipeWhoseWriterKeepsItOpen) {
    // The input comes half a second after the prompt, so that the first read
    // finds none, also under an emulator. Waiting for the end of the input
    // instead of for data, the program would answer only when the pipe is
    // closed, 20 s on.
    const test::outcome o = test::run({.command = command(),
                                       .input = "12\n",
                                       .nonblocking = true,
                                       .input_delay_ms = 500,
                                       .hold_input_ms = 20000});
    EXPECT_TRUE(o.ended_with_input_open);
    EXPECT_EQ(o.out, result(12));
    EXPECT_EQ(o.status, 0);
}

TEST_P(Program, WritesAllOfItsOutputToAFullNonBlockingPipe) {
    // The pipe is read only once the program has waited for room in it.
    const test::outcome o = test::run({.command = command(),
                                       .input = "12\n",
                                       .nonblocking = true,
                                       .full_output = true,
                                       .seconds = 20});
    EXPECT_EQ(o.out, result(12));
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, 0);
}

TEST_P(Program, DiesOfSIGPIPEWithNoMessageWhenItsReaderHasGone) {
    // As after `plomit | true` in a shell: the reader closes the pipe once the
    // prompt has arrived, and the answer finds it gone.
    const test::outcome o = test::run(
        {.command = command(), .input = "10\n", .close_after_prompt = true, .sigpipe_kills = true});
    EXPECT_EQ(o.out, "n=");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, 128 + SIGPIPE);
}

TEST_P(Program, ReadsADirectoryAsStandardInputAsAReadError) {
    const int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const test::outcome o = test::run({.command = command(), .in = test::stream::file, .file = fd});
    ::close(fd);
    EXPECT_EQ(o.out, "n=");
    EXPECT_EQ(o.err, refusal("read error: Is a directory"));
    EXPECT_EQ(o.status, 1);
}

TEST_P(Program, WaitsForSlowNonBlockingInputWithoutSpinning) {
    // A wait that polls in a loop, without waiting or a little at a time,
    // spends the processor's time or wakes up hundreds of times in 2 s. The
    // margins are wide: start-up alone, also under an emulator, takes a
    // fraction of either.
    const test::outcome o = test::run(
        {.command = command(), .input = "12\n", .nonblocking = true, .input_delay_ms = 2000});
    EXPECT_EQ(o.out, result(12));
    EXPECT_LT(o.cpu_seconds, 0.5);
    EXPECT_LT(o.sleeps, 100);
}

TEST_P(Program, RunsOverOneFileEachTakeALineAndLeaveTheRestToCat) {
    // A lead longer than a block, so that the first run reads past its line,
    // and a rest longer than two, so that the second leaves bytes after its
    // last block too.
    const std::string rest = "the rest\n" + std::string(10000, '.');
    const int fd = test::temporary_file(std::string(5000, '\n') + "12\n10\r\n" + rest);
    const test::launch from_file{.command = command(), .in = test::stream::file, .file = fd};
    const test::outcome first = test::run(from_file);
    const test::outcome second = test::run(from_file);
    const test::outcome cat = test::run({.command = {"cat"}, .in = test::stream::file, .file = fd});
    ::close(fd);
    EXPECT_EQ(first.out, result(12));
    EXPECT_EQ(second.out, result(10));
    EXPECT_EQ(cat.out, rest);
}

TEST_P(Program, RunsOverOneFileEachTakeALineRefusedOrNot) {
    const int fd = test::temporary_file("10.5\n1 000\r\nabc\n7\nthe rest\n");
    const test::launch from_file{.command = command(), .in = test::stream::file, .file = fd};
    for (const int run : {1, 2, 3}) {
        const test::outcome refused = test::run(from_file);
        EXPECT_EQ(refused.err, refusal("n must be a whole number")) << "run " << run;
    }
    const test::outcome seven = test::run(from_file);
    const test::outcome cat = test::run({.command = {"cat"}, .in = test::stream::file, .file = fd});
    ::close(fd);
    EXPECT_EQ(seven.out, result(7));
    EXPECT_EQ(cat.out, "the rest\n");
}

TEST_P(Program, RunsOverAFilePast4GiBDatedPast2038EachTakeALineRefusedOrNot) {
    // Sizes and offsets past 32 bits, and time stamps past 2038 (2040-01-01):
    // a 32-bit file status would fail, and the file be taken for a pipe. The
    // lines come after a hole, where the file is open: nothing large is read.
    const int fd = test::temporary_file("abc\n10\nthe rest\n", (std::int64_t{1} << 32) + 1);
    test::set_times(fd, 2208988800);
    const test::launch from_file{.command = command(), .in = test::stream::file, .file = fd};
    const test::outcome refused = test::run(from_file);
    const test::outcome ten = test::run(from_file);
    const test::outcome cat = test::run({.command = {"cat"}, .in = test::stream::file, .file = fd});
    ::close(fd);
    EXPECT_EQ(refused.err, refusal("n must be a whole number"));
    EXPECT_EQ(ten.out, result(10));
    EXPECT_EQ(cat.out, "the rest\n");
}

TEST_P(Program, ReadsNoFurtherThanTheBadByteOfADeviceOrAPipeThatNeverEnds) {
    // /dev/zero seeks but is no file; neither has a line break, ever. The
    // pipe holds a GiB, of which the program takes a block.
    const test::outcome zeros =
        test::run({.command = command(), .in = test::stream::dev_zero, .seconds = 20});
    EXPECT_EQ(zeros.err, refusal("n must be a whole number"));
    const test::outcome endless = test::run({.command = command(),
                                             .filler = "x" + std::string(4095, 'y'),
                                             .filler_times = std::size_t{1} << 18,
                                             .seconds = 20});
    EXPECT_EQ(endless.err, refusal("n must be a whole number"));
    EXPECT_LT(endless.written, std::size_t{1} << 20);
}

// plomit with a fault of its C library's calls, `fault` for PLOM_FAULT (see
// faults.hpp): preloaded with the shim, or its copy with the seam when the
// programs are static or WebAssembly.
test::launch with_fault(const char* fault) {
    const std::string shim = PLOM_FAULT_SHIM;
    const std::string seam_copy = PLOM_FAULT_PROGRAM;
    test::launch l{.command = emulator, .environment = {std::string("PLOM_FAULT=") + fault}};
    if (!seam_copy.empty()) {
        l.command.push_back(seam_copy);
        return l;
    }
    const std::string preload = "LD_PRELOAD=" + shim;
    if (emulator.empty()) {
        l.environment.push_back(preload);
    } else {
        // qemu-user takes the program's environment with -E; its own stays
        // without the shim, which is built for the program's processor.
        l.command.insert(l.command.begin() + 1, {"-E", preload});
    }
    if (sanitized) {
        // The shim comes before the sanitizers' runtime, as they allow with this.
        const char* options = std::getenv("ASAN_OPTIONS");
        l.environment.push_back("ASAN_OPTIONS=" + std::string(options != nullptr ? options : "") +
                                ":verify_asan_link_order=0");
    }
    l.command.push_back(PLOM_BIN_DIR "/plomit" PLOM_SUFFIX);
    return l;
}

TEST(Faults, AFailingPollIsAReadError) {
    // No input, and the pipe held open: the first read would block.
    test::launch l = with_fault("poll");
    l.nonblocking = true;
    l.hold_input_ms = 20000;
    const test::outcome o = test::run(l);
    EXPECT_TRUE(o.ended_with_input_open);
    EXPECT_EQ(o.out, "n=");
    // The system's words differ from one C library to another.
    EXPECT_TRUE(o.err.starts_with("plomit: read error: ")) << o.err;
    EXPECT_EQ(o.status, 1);
}

TEST(Faults, AFailingCloseOfStandardOutputIsAWriteError) {
    test::launch l = with_fault("close");
    l.input = "10\n";
    const test::outcome o = test::run(l);
    EXPECT_EQ(o.out, "n=ultima cifra= 8");
    EXPECT_TRUE(o.err.starts_with("plomit: write error: ")) << o.err;
    EXPECT_EQ(o.status, 1);
}

TEST(Faults, WithoutAFaultTheCallsAreTheCLibrarys) {
    test::launch l = with_fault("");
    l.input = "10\n";
    l.nonblocking = true;
    l.wait_for_prompt = true;
    const test::outcome o = test::run(l);
    EXPECT_EQ(o.out, "n=ultima cifra= 8");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, 0);
}

TEST(Harness, EndsARunAsSoonAsAChildEndsWithoutThePrompt) {
    // As a program does that cannot start: nothing on standard output.
    const test::outcome o =
        test::run({.command = {"sh", "-c", "exit 3"}, .input = "12\n", .wait_for_prompt = true});
    EXPECT_EQ(o.status, 3);
}

} // namespace
