// The entry point of plomvar; what sets it apart is its row of programs.hpp.
#include "programs/programs.hpp"

int main(int argc, char** argv) {
    return plom::run(plom::program_named("plomvar"), argc, argv);
}
