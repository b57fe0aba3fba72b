// The whole run of a program: its arguments, then the dialogue: prompt, read
// n, compute, write the result.
#pragma once

#include <string_view>

#include "engine/engine.hpp"

namespace plom {

// What sets one program apart from the others.
struct program {
    std::string_view name;  // the prefix of its messages on standard error
    tally rule;             // what the engine's tally points add
    std::string_view label; // written between the digit and the tally; empty
                            // for a program that writes no tally at all
    std::string_view about; // what it writes, for its usage text: the end of
                            // a sentence "... and writes", each line ended
};

// Runs the program with the arguments of its command line, argv[1] onwards,
// taken as console/arguments.hpp says, in the bytes platform::arguments()
// gives (on Windows UTF-8, whatever the ANSI code page).
//
// --help writes its usage text to standard output, --version the line
// "name (plom) version"; both read nothing. Arguments that are refused are
// reported on standard error as GNU programs report them, "name: reason",
// then "Try 'name --help' for more information.", with nothing written to
// standard output and nothing read. With no arguments the dialogue runs: it
// writes the prompt "n=" to standard output, reads n from standard input and
// writes "ultima cifra= " and the digit, then the label and the tally when
// the program has a label. No line break follows. After a refusal of n
// standard output holds "n=" only.
//
// Once all it wrote there has gone, standard output is closed. A seekable
// standard input is left just past the last byte the reading took. A regular
// file is read to the end of the line of n, accepted or refused: past its
// line feed, at the end of the input, or past a Ctrl-Z that ends the line
// first. Any other input is read as far as that only for an accepted n, or
// for one refused as negative or too large; a line that holds no whole
// number is read just past the first byte that does not fit. In a console
// window of its own, which would close with the program, the run ends by
// asking for Enter there. Returns the exit status: 0, or 1 after refused
// arguments, a refused n, a read error or a write error (a failed close
// included), each reported on standard error as "name: message".
int run(const program& p, int argc, const char* const* argv) noexcept;

} // namespace plom
