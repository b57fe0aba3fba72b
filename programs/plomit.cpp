// The entry point of plomit; its summary, .about, says what it writes.
#include "console/dialogue.hpp"

int main(int argc, char** argv) {
    return plom::run(
        {.name = "plomit", .rule = {}, .label = {}, .about = "the last non-zero digit of n!.\n"},
        argc, argv);
}
