// The programs, each with what sets it apart: its name, its counting rule,
// its tally label and the summary of its usage text. This table is the one
// list of them: the entry points take their own row from it, the tests read
// it, and CMake reads the names from its `.name = "..."` lines.
#pragma once

#include <array>
#include <string_view>

#include "console/dialogue.hpp"
#include "console/labels.hpp"
#include "engine/tally.hpp"

namespace plom {

inline constexpr std::array programs{
    program{
        .name = "plomit",
        .rule = {},
        .label = {},
        .about = "the last non-zero digit of n!.\n",
    },
    program{
        .name = "plomvar",
        .rule = plomvar_rule,
        .label = plomvar_label,
        .about = "the last non-zero digit of n!, then a tally of the steps taken: the remainders\n"
                 "and quotients by 5, the multiplications and the reductions modulo 10.\n",
    },
    program{
        .name = "plomsen",
        .rule = plomsen_rule,
        .label = plomsen_label,
        .about = "the last non-zero digit of n!, then a tally of the steps taken: the quotients\n"
                 "by 5 and the multiplications.\n",
    },
};

namespace detail {
// Not defined, and not constexpr: a name that is not in the table stops the
// compile where program_named() is asked for it.
void no_program_of_that_name();
} // namespace detail

// The row of the program called `name`, found while compiling.
consteval program program_named(std::string_view name) {
    for (const program& p : programs) {
        if (p.name == name) {
            return p;
        }
    }
    detail::no_program_of_that_name();
    return {};
}

} // namespace plom
