// The command line as GNU getopt_long takes it, and the refusals in the GNU
// C library's and coreutils' words.
#include "console/arguments.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using say = plom::arguments_say;

struct text {
    std::string s;
    text& operator<<(std::string_view part) {
        s += part;
        return *this;
    }
};

struct row {
    std::vector<const char*> args; // after the program's name
    say said;
    std::string message; // what follows "name: "; empty when nothing is refused
};

const row rows[] = {
    {{}, say::go_on, ""},
    {{"--"}, say::go_on, ""},

    // --help and --version, found anywhere before "--", abbreviated or not;
    // the first option decides.
    {{"--help"}, say::help, ""},
    {{"--he"}, say::help, ""},
    {{"--h"}, say::help, ""},
    {{"extra", "--help"}, say::help, ""},
    {{"-", "x", "--help", "y"}, say::help, ""},
    {{"--help", "--bogus"}, say::help, ""},
    {{"--help", "-h"}, say::help, ""},
    {{"--hel", "--vers"}, say::help, ""},
    {{"--version"}, say::version, ""},
    {{"--v"}, say::version, ""},
    {{"--vers", "--help"}, say::version, ""},
    {{"x", "--version", "y"}, say::version, ""},

    // An unknown long option, whole, with what follows an "=".
    {{"--bogus"}, say::unrecognized, "unrecognized option '--bogus'"},
    {{"--bogus", "--help"}, say::unrecognized, "unrecognized option '--bogus'"},
    {{"x", "--bogus"}, say::unrecognized, "unrecognized option '--bogus'"},
    {{"--HELP"}, say::unrecognized, "unrecognized option '--HELP'"},
    {{"--helpx"}, say::unrecognized, "unrecognized option '--helpx'"},
    {{"--help-me"}, say::unrecognized, "unrecognized option '--help-me'"},
    {{"---help"}, say::unrecognized, "unrecognized option '---help'"},
    {{"--bogus=1"}, say::unrecognized, "unrecognized option '--bogus=1'"},
    {{"--x'y"}, say::unrecognized, "unrecognized option '--x'y'"}, // quoted as it is

    // A short option: its first character.
    {{"-h"}, say::invalid, "invalid option -- 'h'"},
    {{"-vh"}, say::invalid, "invalid option -- 'v'"},
    {{"-h", "--help"}, say::invalid, "invalid option -- 'h'"},
    {{"x", "-", "-h"}, say::invalid, "invalid option -- 'h'"},
    {{"--", "-h"}, say::operand, "extra operand '-h'"},

    // A value for an option that takes none: the option's full name.
    {{"--help=x"}, say::with_value, "option '--help' doesn't allow an argument"},
    {{"--he="}, say::with_value, "option '--help' doesn't allow an argument"},
    {{"--v=1", "--help"}, say::with_value, "option '--version' doesn't allow an argument"},

    // The empty name begins both.
    {{"--="}, say::ambiguous, "option '--=' is ambiguous; possibilities: '--help' '--version'"},
    {{"--=x"}, say::ambiguous, "option '--=x' is ambiguous; possibilities: '--help' '--version'"},

    // Operands: the first, in the order given, "-" and all after "--" too.
    {{"5"}, say::operand, "extra operand '5'"},
    {{"5", "6"}, say::operand, "extra operand '5'"},
    {{"-"}, say::operand, "extra operand '-'"},
    {{""}, say::operand, "extra operand ''"},
    {{"--", "--help"}, say::operand, "extra operand '--help'"},
    {{"--", "--"}, say::operand, "extra operand '--'"},
    {{"x", "--", "y"}, say::operand, "extra operand 'x'"},
    {{"5", "--"}, say::operand, "extra operand '5'"},
    // quoted as coreutils quotes in the C locale
    {{"a'b\\c d?"}, say::operand, "extra operand 'a\\'b\\\\c d?'"},
    {{"\a\b\f\n\r\t\v"}, say::operand, "extra operand '\\a\\b\\f\\n\\r\\t\\v'"},
    {{"\x01\x1b\x7f\xc3\xa9\xff"}, say::operand, "extra operand '\\001\\033\\177\\303\\251\\377'"},
};

TEST(Arguments, AreTakenAsGetoptLongTakesThem) {
    for (const row& r : rows) {
        std::vector<const char*> argv{"plomit"};
        argv.insert(argv.end(), r.args.begin(), r.args.end());
        const plom::arguments a = plom::parse_arguments(static_cast<int>(argv.size()), argv.data());
        text message;
        plom::describe(a, message);
        std::string shown;
        for (const char* arg : r.args) {
            shown += std::string(" \"") + arg + "\"";
        }
        EXPECT_EQ(a.say, r.said) << shown;
        EXPECT_EQ(message.s, r.message) << shown;
    }
}

} // namespace
