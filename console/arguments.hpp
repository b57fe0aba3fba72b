// The command line, taken as GNU getopt_long takes it for a program whose
// only options are --help and --version and which takes no operands, and
// reported in the words of the GNU C library and coreutils, so that every
// platform and C library gives the same bytes.
//
// The arguments are scanned in order up to the first "--", which ends the
// options; operands (any argument that does not start with "-", "-" itself,
// and all after the "--") are stepped over, as getopt_long steps over them
// whatever POSIXLY_CORRECT says. The first option decides: --help or
// --version, also abbreviated (--he, --v), or its refusal. Without an option
// the first operand is refused. Only with neither does the program go on.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace plom {

enum class arguments_say : std::uint8_t {
    go_on,        // no option and no operand
    help,         // --help
    version,      // --version
    unrecognized, // a long option that is neither: "--bogus"
    invalid,      // any short option: "-h"
    ambiguous,    // a name both options start with, the empty one: "--=x"
    with_value,   // an option given a value: "--help=x"
    operand,      // an operand: "x", "-", or anything after "--"
};

struct arguments {
    arguments_say say = arguments_say::go_on;
    // What the refusal names: the whole argument for unrecognized and
    // ambiguous, the option's character for invalid, the option's full name
    // for with_value and the operand for operand.
    std::string_view subject{};
};

namespace detail {

// In the order of arguments_say's help and version.
inline constexpr std::array<std::string_view, 2> option_names{"--help", "--version"};

// The long option `arg` (it starts with "--" and is not "--" itself).
constexpr arguments long_option(std::string_view arg) noexcept {
    const std::string_view name = arg.substr(0, arg.find('='));
    std::size_t matches = 0;
    std::size_t found = 0;
    for (std::size_t i = 0; i < option_names.size(); ++i) {
        if (option_names[i] == name) { // given in full: that option, whatever else it begins
            matches = 1;
            found = i;
            break;
        }
        if (option_names[i].starts_with(name)) {
            ++matches;
            found = i;
        }
    }
    if (matches != 1) {
        return {.say = matches == 0 ? arguments_say::unrecognized : arguments_say::ambiguous,
                .subject = arg};
    }
    if (name.size() < arg.size()) {
        return {.say = arguments_say::with_value, .subject = option_names[found]};
    }
    return {.say = found == 0 ? arguments_say::help : arguments_say::version};
}

} // namespace detail

// What the arguments argv[1] to argv[argc - 1] say, by the rules at the top.
[[nodiscard]] constexpr arguments parse_arguments(int argc, const char* const* argv) noexcept {
    arguments first_operand{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool ends_options = arg == "--";
        if (ends_options || arg.size() < 2 || arg[0] != '-') {
            const int at = ends_options ? i + 1 : i;
            if (first_operand.say == arguments_say::go_on && at < argc) {
                first_operand = {.say = arguments_say::operand, .subject = argv[at]};
            }
            if (ends_options) {
                break;
            }
        } else if (arg[1] == '-') {
            return detail::long_option(arg);
        } else {
            return {.say = arguments_say::invalid, .subject = arg.substr(1, 1)};
        }
    }
    return first_operand;
}

// Writes `text` to `out` in single quotes as coreutils quotes a file name in
// the C locale: a quote and a backslash after a backslash, the control
// characters that C names by a letter as \n, \t and the like, and any other
// byte that is not printable ASCII as a backslash and three octal digits.
template <typename Sink> constexpr void quote(std::string_view text, Sink& out) {
    constexpr std::string_view letters = "abtnvfr"; // the names of the bytes 7 to 13
    out << "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        std::array<char, 4> escaped{'\\', c};
        std::size_t size = 2;
        if (byte >= '\a' && byte <= '\r') {
            escaped[1] = letters[byte - '\a'];
        } else if (byte < 0x20 || byte > 0x7e) {
            for (std::size_t i = 1; i < 4; ++i) { // three octal digits
                escaped[i] = static_cast<char>('0' + ((byte >> (9 - 3 * i)) & 7));
            }
            size = 4;
        } else if (c != '\'' && c != '\\') {
            escaped[0] = c;
            size = 1;
        }
        out << std::string_view(escaped.data(), size);
    }
    out << "'";
}

// Writes to `out` the refusal of `a`, as the message a GNU program gives
// after "name: "; nothing when `a` refuses nothing.
template <typename Sink> constexpr void describe(const arguments& a, Sink& out) {
    using enum arguments_say;
    if (a.say == unrecognized || a.say == invalid) {
        out << (a.say == invalid ? "invalid option -- '" : "unrecognized option '") << a.subject
            << "'";
    } else if (a.say == with_value) {
        out << "option '" << a.subject << "' doesn't allow an argument";
    } else if (a.say == ambiguous) {
        out << "option '" << a.subject << "' is ambiguous; possibilities:";
        for (const std::string_view name : detail::option_names) {
            out << " '" << name << "'";
        }
    } else if (a.say == operand) {
        out << "extra operand ";
        quote(a.subject, out);
    }
}

} // namespace plom
