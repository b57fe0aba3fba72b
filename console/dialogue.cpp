// The run of a program, in the order its manual page tells it: the arguments
// decide; with none, the dialogue: the prompt, n read, the answer or the
// refusal of n; then --help, --version and the refusal of an argument; last,
// how a run ends. The bytes move through console/io.hpp.
#include "console/dialogue.hpp"

#include <cerrno>
#include <cstring>

#include "console/arguments.hpp"
#include "console/io.hpp"
#include "console/number.hpp"
#include "console/platform.hpp"

namespace plom {
namespace {

constexpr int standard_output = 1;
constexpr int standard_error = 2;

int dialogue(const program& p) noexcept;
int help(const program& p) noexcept;
int version(const program& p) noexcept;
int refuse(const program& p, const arguments& a) noexcept;
int answer(const program& p, io::text& out) noexcept;
int fail(const program& p, std::string_view what, const char* detail = nullptr) noexcept;
int write_error(const program& p) noexcept;
int finish(const program& p, int status) noexcept;

} // namespace

int run(const program& p, int argc, const char* const* argv) noexcept {
    platform::prepare_streams();
    const bool window_of_its_own = platform::console_of_its_own();
    const platform::argument_list args = platform::arguments(argc, argv);
    const arguments a = parse_arguments(args.count, args.values);
    int status = 0;
    bool line_open = false; // the output ends inside a line
    switch (a.say) {
    case arguments_say::go_on:
        status = dialogue(p);
        line_open = status == 0; // the result; a message ends its line
        break;
    case arguments_say::help:
        status = help(p);
        break;
    case arguments_say::version:
        status = version(p);
        break;
    default:
        status = refuse(p, a);
        break;
    }
    // The window would close with the program, and the answer with it.
    if (window_of_its_own) {
        constexpr std::string_view wait = "\r\nPress Enter to close this window.";
        platform::wait_for_enter(line_open ? wait : wait.substr(2));
    }
    return status;
}

namespace {

int dialogue(const program& p) noexcept {
    io::text prompt(standard_output);
    if (!(prompt << "n=").end()) {
        return write_error(p);
    }

    io::input in;
    const reading n = read_number(in);
    // A refused line of a file is used up, so that the next run over the same
    // file reads the next line. Anything else is read no further: a device
    // or a pipe may never end.
    if (n.line_left && platform::input_is_file()) {
        use_up_line(in);
    }
    in.give_back();
    if (in.error() != 0) {
        return finish(p, fail(p, "read error", std::strerror(in.error())));
    }
    if (n.refused != refusal::none) {
        return finish(p, fail(p, message(n.refused)));
    }

    const state s = compute(n.value, p.rule);
    io::text result(standard_output);
    result << "ultima cifra= " << s.v;
    if (!p.label.empty()) {
        result << p.label << s.count;
    }
    return answer(p, result);
}

int help(const program& p) noexcept {
    io::text text(standard_output);
    text << "Usage: " << p.name << " [--help | --version]\n"
         << "Reads a whole number n from standard input, after the prompt \"n=\", and writes\n"
         << p.about
         << "n: 0 to 2147483647, in decimal, octal (leading 0) or hexadecimal (leading 0x).\n"
         << "Exit status: 0 when the digit, this text or the version was written; 1 when n\n"
         << "or an argument was refused, or on a read or write error.\n"
         << "Full documentation: ";
    // Where there is no man, the manual page is a text file beside the
    // programs.
    if (const std::string_view manual = PLOM_MANUAL_FILE; manual.empty()) {
        text << "man " << p.name << "\n";
    } else {
        text << manual << ", in the folder of this program\n";
    }
    return answer(p, text);
}

int version(const program& p) noexcept {
    io::text text(standard_output);
    text << p.name << " (plom) " PLOM_VERSION "\n";
    return answer(p, text);
}

// Refuses the arguments as a GNU program does: the reason, then where to
// find the usage, on standard error. Standard output stays untouched.
int refuse(const program& p, const arguments& a) noexcept {
    io::text line(standard_error);
    line << p.name << ": ";
    describe(a, line);
    line << "\nTry '" << p.name << " --help' for more information.\n";
    (void)line.end();
    return 1;
}

// Writes `out` to standard output and ends the run: 0, or 1 after a write
// error.
int answer(const program& p, io::text& out) noexcept {
    return out.end() ? finish(p, 0) : write_error(p);
}

// Reports "name: what[: detail]" on standard error; returns 1. A message
// that cannot be written is dropped: there is nowhere left to report it.
int fail(const program& p, std::string_view what, const char* detail) noexcept {
    io::text line(standard_error);
    line << p.name << ": " << what;
    if (detail != nullptr) {
        line << ": " << detail;
    }
    line << "\n";
    (void)line.end();
    return 1;
}

int write_error(const program& p) noexcept {
    return fail(p, "write error", std::strerror(errno));
}

// Ends a run whose writes to standard output have all succeeded: closes it,
// and reports a failure the system kept until then as a write error.
int finish(const program& p, int status) noexcept {
    return io::close_output() ? status : write_error(p);
}

} // namespace
} // namespace plom
