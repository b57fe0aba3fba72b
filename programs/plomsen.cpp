// plomsen: the last non-zero digit of n!, with a tally of every quotient and
// multiplication.
#include "console/dialogue.hpp"
#include "console/labels.hpp"
#include "engine/tally.hpp"

int main() {
    return plom::dialogue(
        {.name = "plomsen", .rule = plom::plomsen_rule, .label = plom::plomsen_label});
}
