// plomvar: the last non-zero digit of n!, with a tally of every remainder,
// quotient, multiplication and reduction.
#include "console/dialogue.hpp"
#include "console/labels.hpp"
#include "engine/tally.hpp"

int main() {
    return plom::dialogue(
        {.name = "plomvar", .rule = plom::plomvar_rule, .label = plom::plomvar_label});
}
