// The entry point of plomsen; its summary, .about, says what it writes.
#include "console/dialogue.hpp"
#include "console/labels.hpp"
#include "engine/tally.hpp"

int main(int argc, char** argv) {
    return plom::run(
        {.name = "plomsen",
         .rule = plom::plomsen_rule,
         .label = plom::plomsen_label,
         .about = "the last non-zero digit of n!, then a tally of the steps taken: the quotients\n"
                  "by 5 and the multiplications.\n"},
        argc, argv);
}
