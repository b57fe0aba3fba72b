// The whole run of a program: prompt, read n, compute, write the result.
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
};

// Writes the prompt "n=" to standard output, reads n from standard input and
// writes "ultima cifra= " and the digit, then the label and the tally when the
// program has a label. No line break follows. After a refusal standard output
// holds "n=" only. Once all it wrote there has gone, standard output is closed.
// A seekable standard input is left just past the last byte the reading took:
// after an accepted n, just past its line. Returns the exit status: 0, or 1
// after a refused n, a read error or a write error (a failed close included),
// each reported on standard error as "name: message".
int dialogue(const program& p) noexcept;

} // namespace plom
