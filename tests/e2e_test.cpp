// The built programs run as processes: exact bytes out, messages and status.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "process.hpp"

namespace {

using test::stream;

class Program : public testing::TestWithParam<std::string> {
protected:
    std::string path() const { return test::program_path(GetParam()); }
    test::outcome run(std::string input, stream in = stream::pipe,
                      stream out = stream::pipe) const {
        return test::run({.path = path(), .input = std::move(input), .in = in, .out = out});
    }
    // What the program writes after the digit for a tally of plomvar and plomsen.
    std::string tally(int plomvar, int plomsen) const {
        if (GetParam() == "plomvar") {
            return " nr  div  or mod = " + std::to_string(plomvar);
        }
        if (GetParam() == "plomsen") {
            return " nr  div = " + std::to_string(plomsen);
        }
        return "";
    }
    std::string refusal(const std::string& message) const {
        return GetParam() + ": " + message + "\n";
    }
};

INSTANTIATE_TEST_SUITE_P(All, Program, testing::Values("plomit", "plomvar", "plomsen"),
                         [](const auto& info) { return info.param; });

TEST_P(Program, WritesThePromptTheDigitAndTheTallyWithNoLineBreak) {
    struct row {
        std::string input;
        char digit;
        int plomvar;
        int plomsen;
    };
    const row rows[] = {
        {"0\n", '1', 2, 1},       {"1\n", '1', 5, 2},       {"4\n", '4', 8, 5},
        {"10\n", '8', 9, 4},      {"25\n", '4', 11, 4},     {"100\n", '4', 14, 7},
        {"624\n", '6', 26, 17},   {"625\n", '6', 17, 6},    {"2147483647\n", '8', 70, 41},
        {"  +10\r\n", '8', 9, 4}, {"0x0A\nabc", '8', 9, 4}, {"12", '6', 10, 5},
    };
    for (const row& r : rows) {
        const test::outcome o = run(r.input);
        EXPECT_EQ(o.out, "n=ultima cifra= " + std::string(1, r.digit) + tally(r.plomvar, r.plomsen))
            << '"' << r.input << '"';
        EXPECT_EQ(o.err, "") << '"' << r.input << '"';
        EXPECT_EQ(o.status, 0) << '"' << r.input << '"';
    }
}

TEST_P(Program, RefusalsGoToStandardErrorWithStatus1) {
    struct row {
        std::string input;
        std::string message;
    };
    const row rows[] = {
        {"", "n must be a whole number"},
        {" \n\t\n", "n must be a whole number"},
        {"10abc\n", "n must be a whole number"},
        {"-5abc\n", "n must be a whole number"},
        {std::string("1\0", 2), "n must be a whole number"},
        {"-3\n", "n must not be negative"},
        {"-0x10\n", "n must not be negative"},
        {"2147483648\n", "n must be at most 2147483647"},
        {"0x80000000\n", "n must be at most 2147483647"},
    };
    for (const row& r : rows) {
        const test::outcome o = run(r.input);
        EXPECT_EQ(o.out, "n=") << '"' << r.input << '"';
        EXPECT_EQ(o.err, refusal(r.message)) << '"' << r.input << '"';
        EXPECT_EQ(o.status, 1) << '"' << r.input << '"';
    }
}

TEST_P(Program, ThePromptArrivesOnAPipeBeforeAnyInput) {
    const test::outcome o = test::run({.path = path(), .input = "12\n", .wait_for_prompt = true});
    EXPECT_TRUE(o.prompt_before_input);
    EXPECT_EQ(o.out, "n=ultima cifra= 6" + tally(10, 5));
    EXPECT_EQ(o.status, 0);
}

TEST_P(Program, AnswersOnATerminal) {
    // The terminal echoes the typed line, and shows the line break as CR LF.
    const std::string screen = test::run_on_terminal(path(), "625\n");
    EXPECT_EQ(screen, "n=625\r\nultima cifra= 6" + tally(17, 6));
}

TEST_P(Program, StandardInputThatIsNotThere) {
    const test::outcome closed = run("", stream::closed);
    EXPECT_EQ(closed.out, "n=");
    EXPECT_EQ(closed.err, refusal("read error: Bad file descriptor"));
    EXPECT_EQ(closed.status, 1);

    const test::outcome empty = run("", stream::dev_null);
    EXPECT_EQ(empty.out, "n=");
    EXPECT_EQ(empty.err, refusal("n must be a whole number"));
    EXPECT_EQ(empty.status, 1);
}

TEST_P(Program, WriteErrorsAreReported) {
    const test::outcome full = run("10\n", stream::pipe, stream::dev_full);
    EXPECT_EQ(full.err, refusal("write error: No space left on device"));
    EXPECT_EQ(full.status, 1);

    const test::outcome closed = run("10\n", stream::pipe, stream::closed);
    EXPECT_EQ(closed.err, refusal("write error: Bad file descriptor"));
    EXPECT_EQ(closed.status, 1);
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
    const test::outcome o = test::run({.path = path(),
                                       .input = "10\n",
                                       .filler = std::string(999, ' ') + "\n",
                                       .filler_times = (100 << 20) / 1000});
    EXPECT_EQ(o.out, "n=ultima cifra= 8" + tally(9, 4));
    EXPECT_EQ(o.status, 0);
#ifndef PLOM_SANITIZED // the sanitizers' shadow memory alone is larger
    EXPECT_LT(o.peak_kib, 8 * 1024);
#endif
}

TEST_P(Program, RefusesSixteenMiBOfDigitsAsTooLarge) {
    const test::outcome o = test::run(
        {.path = path(), .input = "\n", .filler = std::string(4096, '7'), .filler_times = 4096});
    EXPECT_EQ(o.out, "n=");
    EXPECT_EQ(o.err, refusal("n must be at most 2147483647"));
    EXPECT_EQ(o.status, 1);
}

} // namespace
