/*
 * Runs plom::read_number over bytes held in memory and checks the value, the reason for a refusal
 * and how many bytes were taken. The first two tables look only at the result, through a helper
 * that reads each input from its start. The last one goes through read_as_a_program, which can
 * also drain a refused line, because where the reading stops decides what a later read would see.
 */
#include "console/number.hpp"
#include "memory_source.hpp"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using plom::refusal;

plom::reading read(std::string_view bytes) {
    test::memory_source in(bytes);
    return plom::read_number(in);
}

using namespace std::string_literals; // for inputs with a NUL byte

// Kept as a string of its own because a hex escape takes in every hex digit after it: "\x1a34"
// would be one escape, not Ctrl-Z and then 34.
const std::string ctrl_z = "\x1a"; // ends the input

// Leading line feeds are skipped as white space, but one after the digits ends the reading, so
// "10\nabc" is 10. A carriage return is passed over even between digits, as in "1\r0". A leading 0
// means octal, so "010" is 8, and each base is tried at its largest value, 2147483647.
TEST(ReadNumber, AcceptedForms) {
    struct row {
        std::string input;
        std::int32_t value;
    };
    const row rows[] = {
        {"10\n", 10},
        {"10", 10},
        {"  +10", 10},
        {"\t\v\f\n\n 10 \t\n", 10},
        {"10\r\n", 10},
        {"1\r0", 10},
        {"\r-\r0", 0},
        {"10\nabc", 10},
        {"10 \n 20", 10},
        {"0", 0},
        {"-0", 0},
        {"+0", 0},
        {"00", 0},
        {"-0x0", 0},
        {"010", 8},
        {"017", 15},
        {"0x0A", 10},
        {"0XA", 10},
        {"0xa", 10},
        {"0xFf", 255},
        {"12" + ctrl_z + "34", 12},
        {"12 " + ctrl_z + " garbage", 12},
        {"2147483647", 2147483647},
        {"0x7fffffff", 2147483647},
        {"017777777777", 2147483647},
        {"000000000000000000000000000000012", 10},
        {"0x00000000000000000000000000000001", 1},
    };
    for (const row& r : rows) {
        const plom::reading got = read(r.input);
        EXPECT_EQ(got.refused, refusal::none) << '"' << r.input << '"';
        EXPECT_EQ(got.value, r.value) << '"' << r.input << '"';
    }
}

// The order of the reasons matters. Bad bytes win over the range, so "-5abc" and "99999999999x"
// are not whole, and the sign wins over the size, so a long negative number is negative, not too
// large. 4294967301 is 2^32 + 5, which would pass as 5 if the value wrapped at 32 bits.
TEST(ReadNumber, RefusedForms) {
    struct row {
        std::string input;
        refusal why;
    };
    const row rows[] = {
        // Not a whole number: nothing, no digits, or more than white space after it.
        {"", refusal::not_whole},
        {" \t\n\n ", refusal::not_whole},
        {ctrl_z + "10", refusal::not_whole},
        {"abc", refusal::not_whole},
        {"+", refusal::not_whole},
        {"-", refusal::not_whole},
        {"--5", refusal::not_whole},
        {"+-5", refusal::not_whole},
        {"- 5", refusal::not_whole},
        {"0x", refusal::not_whole},
        {"0x\n1", refusal::not_whole},
        {"0xg", refusal::not_whole},
        {"10abc", refusal::not_whole},
        {"09", refusal::not_whole},
        {"008", refusal::not_whole},
        {"1e6", refusal::not_whole},
        {"10.5", refusal::not_whole},
        {"1 000", refusal::not_whole},
        {"10 20", refusal::not_whole},
        {"10\0"s, refusal::not_whole},
        {"\0"
         "10"s,
         refusal::not_whole},
        {"-5abc", refusal::not_whole},
        {"99999999999x", refusal::not_whole},
        // Below zero.
        {"-3", refusal::negative},
        {"-0x10", refusal::negative},
        {"-010", refusal::negative},
        {"-2147483648", refusal::negative},
        {"-99999999999999999999", refusal::negative},
        // Above 2147483647, in every base.
        {"2147483648", refusal::too_large},
        {"4294967296", refusal::too_large},
        {"4294967301", refusal::too_large},
        {"0x80000000", refusal::too_large},
        {"020000000000", refusal::too_large},
        {std::string(100, '9'), refusal::too_large},
    };
    for (const row& r : rows) {
        const plom::reading got = read(r.input);
        EXPECT_EQ(got.refused, r.why) << '"' << r.input << '"';
        // A refusal carries no partial number: "10abc" gives 0, not 10.
        EXPECT_EQ(got.value, 0) << '"' << r.input << '"';
    }
}

TEST(ReadNumber, StopsAtTheEndOfTheLineOrAtTheFirstBadByte) {
    // A line that holds no whole number is left at the first bad byte, or
    // taken to its end when the caller asks for that.
    struct row {
        std::string input;
        // Bytes taken by read_number alone, the refused byte included: 2 for "1x23456\n7".
        std::size_t left;
        // Bytes taken once the rest of the line is drained, its line feed included: 8 for the same
        // input, which leaves the 7.
        std::size_t used_up;
    };
    const row rows[] = {
        {"10\nabc", 3, 3},                               // the line break ends the reading
        {"10 \n20", 4, 4}, {"12" + ctrl_z + "34", 3, 3}, // Ctrl-Z ends the input
        {"-3 \n4", 4, 4},  {"1x23456\n7", 2, 8},         // refused at the x
        {"abc", 1, 3},     {"1x\r" + ctrl_z + "\n", 2, 4}, {"0x\n5", 3, 3}, {"+\n5", 2, 2},
        {"", 0, 0},
    };
    for (const row& r : rows) {
        for (const bool use_up : {false, true}) {
            std::size_t consumed = 0;
            const plom::reading got = test::read_as_a_program(r.input, use_up, consumed);
            EXPECT_EQ(consumed, use_up ? r.used_up : r.left) << '"' << r.input << '"';
            // The flag is set just when there is something to drain. For "0x\n5" the refused byte
            // is itself the line feed, so it stays clear, and draining then would eat the 5 of the
            // next line.
            EXPECT_EQ(got.line_left, r.left != r.used_up) << '"' << r.input << '"';
        }
    }
}

} // namespace
