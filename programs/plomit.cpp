// plomit: the last non-zero digit of n!.
#include "console/dialogue.hpp"

int main() {
    return plom::dialogue({.name = "plomit", .rule = {}, .label = {}});
}
