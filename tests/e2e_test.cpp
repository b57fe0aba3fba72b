// The built programs run as processes, in the ways only a POSIX system offers:
// a pseudo-terminal, a prompt awaited on a pipe, a non-blocking pipe, one file
// read by several processes, long streams and peak memory.
// The cases that hold on every platform are in cases.txt.
#include <cstdint>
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

TEST_P(Program, RunsOverOneFileEachTakeALineAndLeaveTheRestToCat) {
    // A lead longer than a block, so that the first run reads past its line.
    const int fd = test::temporary_file(std::string(5000, '\n') + "12\n10\r\nthe rest\n");
    const test::launch from_file{.command = command(), .in = test::stream::file, .file = fd};
    const test::outcome first = test::run(from_file);
    const test::outcome second = test::run(from_file);
    const test::outcome cat = test::run({.command = {"cat"}, .in = test::stream::file, .file = fd});
    ::close(fd);
    EXPECT_EQ(first.out, result(12));
    EXPECT_EQ(second.out, result(10));
    EXPECT_EQ(cat.out, "the rest\n");
}

TEST(Harness, EndsARunAsSoonAsAChildEndsWithoutThePrompt) {
    // As a program does that cannot start: nothing on standard output.
    const test::outcome o =
        test::run({.command = {"sh", "-c", "exit 3"}, .input = "12\n", .wait_for_prompt = true});
    EXPECT_EQ(o.status, 3);
}

} // namespace
