// The entry point of plomvar; its summary, .about, says what it writes.
#include "console/dialogue.hpp"
#include "console/labels.hpp"
#include "engine/tally.hpp"

int main(int argc, char** argv) {
    return plom::run(
        {.name = "plomvar",
         .rule = plom::plomvar_rule,
         .label = plom::plomvar_label,
         .about = "the last non-zero digit of n!, then a tally of the steps taken: the remainders\n"
                  "and quotients by 5, the multiplications and the reductions modulo 10.\n"},
        argc, argv);
}
